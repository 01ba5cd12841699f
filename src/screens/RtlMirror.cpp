/*
 * Reflects the children of the listed rows whenever the writing direction changes. Awake
 * subscribes Follow to language changes and runs it once for the current language; mirrored_
 * remembers which way the rows stand.
 */
#include "screens/RtlMirror.h"

#include "common/Language.h"
#include "common/Localization.h"
#include "common/UiRect.h"
#include "common/UiText.h"

namespace Ostrelle::Tarvix {

using namespace Common;

RtlMirror::~RtlMirror() {
    if (listening_) Localization::Get().LanguageChanged.Remove<&RtlMirror::Follow>(this);
}

void RtlMirror::Awake() {
    Localization::Get().LanguageChanged.Add<&RtlMirror::Follow>(this);
    listening_ = true;
    Follow();
}

void RtlMirror::MirrorX(SceneObject& obj) {
    if (UiRect* r = obj.GetComponent<UiRect>()) {
        // Saved because the next line overwrites it: anchors 0.1 to 0.3 become 0.7 to 0.9.
        const float min = r->anchorMin.x;
        r->anchorMin.x = 1 - r->anchorMax.x;
        r->anchorMax.x = 1 - min;
        r->pivot.x = 1 - r->pivot.x;
        r->anchoredPosition.x = -r->anchoredPosition.x;
    }
    if (UiText* text = obj.GetComponent<UiText>())
        text->alignment =
            static_cast<TextAlign>(VerticalPart(text->alignment) * 3 + (2 - HorizontalPart(text->alignment)));
}

void RtlMirror::Follow() {
    const bool rtl = Localization::Get().Ready() && WritesRightToLeft(Localization::Get().Current());
    // A second reflection undoes the first, so rows may be turned only when the direction really
    // changes.
    if (rtl == mirrored_) return;
    mirrored_ = rtl;
    for (SceneObject* row : rows)
        if (row)
            for (const auto& part : row->Children()) MirrorX(*part);
}

}  // namespace Ostrelle::Tarvix
