/*
 * Keeps the dialog's active state and its entry on the scene's dialog stack in step: UIShow sets
 * both and UIHide undoes both. UIHide is also the callback given to the stack, so closing from
 * there takes the same path as the close button.
 */
#include "services/LinkManager.h"

#include "common/Log.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/TomlText.h"
#include "services/AppInfo.h"

namespace Ostrelle::Plus {

using namespace Common;

LinkManager::~LinkManager() {
    if (instance == this) instance = nullptr;
}

void LinkManager::Awake() { instance = this; }

void LinkManager::UIShow() {
    if (!UI) return;
    UI->SetActive(true);
    GetScene().dialogs.Push(*UI, true, [this] { UIHide(); });
}

void LinkManager::UIHide() {
    if (!UI) return;
    UI->SetActive(false);
    GetScene().dialogs.Pop(*UI);
}

void LinkManager::OpenLink() {
    // Address can be set directly or by SetLink without a check, so it is tested here; an empty
    // one is refused too.
    if (!AppInfo::IsOpenableLink(Address)) {
        Log::Warn("link notice: \"{}\" is not a link we open", TomlText::OneLine(Address));
        return;
    }
    Services::Links().OpenURL(Address);
}

void LinkManager::SetImg(const UiImage* image) {
    if (iconimg) iconimg->texture = image ? image->texture : nullptr;
}

}  // namespace Ostrelle::Plus
