/*
 * Ties a button press to a language switch and recolours the entry on LanguageChanged, so the
 * previously chosen entry drops its highlight without the entries knowing each other.
 */
#include "screens/Flag.h"

#include "common/Localization.h"
#include "common/Log.h"
#include "common/SceneObject.h"
#include "common/Services.h"
#include "common/UiButton.h"
#include "common/UiImage.h"

namespace Ostrelle::Plus {

using namespace Common;

Flag::~Flag() {
    // An entry destroyed before Start never subscribed; one that did must leave, or the event
    // would call a dead object.
    if (listening_) Localization::Get().LanguageChanged.Remove<&Flag::Highlight>(this);
}

void Flag::Start() {
    if (auto* button = Object().GetComponent<UiButton>()) button->AddListener([this] { OnPressed(); });
    Localization::Get().LanguageChanged.Add<&Flag::Highlight>(this);
    listening_ = true;
    // The event only reports later switches, so the first colour is set here.
    Highlight();
}

void Flag::OnPressed() {
    if (!Localization::Get().SwitchTo(language)) return;  // its table did not load (logged)
    Services::Store().SetString("userlanguage", Object().name);
    // One scene only: there is no next scene to load.
    if (loadNextLevel) Log::Warn("language entry {} asks for the next scene; there is none", Object().name);
}

void Flag::Highlight() {
    if (auto* face = Object().GetComponent<UiImage>())
        face->color = Localization::Get().Current() == language ? currentColor : otherColor;
}

}  // namespace Ostrelle::Plus
