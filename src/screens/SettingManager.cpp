/*
 * Drives the settings panel: each toggle reads its stored or live value, applies the opposite and
 * then shows the matching one of its two looks. Opening the panel pushes it on the scene's dialog
 * stack and refreshes both toggles; closing pops it. The language and rating buttons close this
 * panel before opening their own dialog. Separately, a language change mirrors the toggle rows
 * when the writing direction flips.
 */
#include "screens/SettingManager.h"

#include "common/Language.h"
#include "common/Localization.h"
#include "common/Log.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/UiRect.h"
#include "common/UiText.h"
#include "flow/BrickPalette.h"
#include "screens/Sound.h"
#include "screens/TransManager.h"
#include "services/RateUsMangaer.h"

namespace Ostrelle::Plus {

using namespace Common;
using Tarvix::BrickPalette;
using Tarvix::Sound;

namespace {
// An empty link is logged and goes no further; what serves only to name the page in that warning.
void Open(const std::string& link, const char* what) {
    if (link.empty()) {
        Log::Warn("no web link set for the {} page", what);
        return;
    }
    Services::Links().OpenURL(link);
}

// Reflects the rectangle about its parent's vertical middle line.
void MirrorX(SceneObject& obj) {
    UiRect* r = obj.GetComponent<UiRect>();
    if (!r) return;
    // Kept because anchorMin.x is overwritten before anchorMax.x is worked out from it.
    const float min = r->anchorMin.x;
    r->anchorMin.x = 1 - r->anchorMax.x;
    r->anchorMax.x = 1 - min;
    r->pivot.x = 1 - r->pivot.x;
    r->anchoredPosition.x = -r->anchoredPosition.x;
}

// Keeps the vertical part and swaps the horizontal one: 0 becomes 2, 2 becomes 0, and the centre,
// 1, stays.
TextAlign MirrorAlign(TextAlign a) {
    const int h = HorizontalPart(a);
    return static_cast<TextAlign>(VerticalPart(a) * 3 + (2 - h));
}

// A switch look (track with its knob, caption) turned the other way round.
void MirrorLook(SceneObject& look) {
    for (const auto& part : look.Children()) {
        MirrorX(*part);
        if (UiText* text = part->GetComponent<UiText>()) text->alignment = MirrorAlign(text->alignment);
        // The knob is a child of the track and is reflected within it, so an offset of 35 becomes
        // -35; moving the track alone would leave the knob on its old side.
        for (const auto& knob : part->Children()) MirrorX(*knob);
    }
}
}  // namespace

SettingManager::~SettingManager() {
    if (instance == this) instance = nullptr;
    // Unsubscribes only if Awake subscribed, so the event keeps no handler to a destroyed object.
    if (listening_) Localization::Get().LanguageChanged.Remove<&SettingManager::MirrorRows>(this);
}

void SettingManager::Awake() {
    instance = this;
    Localization::Get().LanguageChanged.Add<&SettingManager::MirrorRows>(this);
    listening_ = true;
    // The language may already be set by now, in which case no change event would turn the rows.
    MirrorRows();
}

void SettingManager::MirrorRows() {
    const bool rtl = Localization::Get().Ready() && WritesRightToLeft(Localization::Get().Current());
    // Mirroring is its own inverse; running it again for the same direction would turn the rows
    // back.
    if (rtl == mirrored_) return;
    mirrored_ = rtl;
    for (SceneObject* row : {buttonSound, buttonPalette})
        if (row)
            for (const auto& look : row->Children()) MirrorLook(*look);
}

void SettingManager::SettingUIShow() {
    if (!SettingUI) return;
    // The stack gets SettingUIHide as its way to close the panel, so that route also hides and
    // pops it.
    GetScene().dialogs.Push(*SettingUI, true, [this] { SettingUIHide(); });
    SettingUI->SetActive(true);
    SetBtnSound();
    SetBtnPalette();
}

void SettingManager::SettingUIHide() {
    if (!SettingUI) return;
    SettingUI->SetActive(false);
    GetScene().dialogs.Pop(*SettingUI);
}

void SettingManager::ShowSoundLook(bool on) {
    if (!buttonSound) return;
    const auto& looks = buttonSound->Children();
    // Both looks stay in the tree and exactly one is active; the size checks tolerate a toggle
    // built without them.
    if (looks.size() > 0) looks[0]->SetActive(on);
    if (looks.size() > 1) looks[1]->SetActive(!on);
}

void SettingManager::SetBtnSound() {
    // With nothing stored, sound counts as on.
    const bool on = Services::Store().GetInt("Sound", 1) != 0;
    if (Sound::instance) {
        if (on)
            Sound::instance->UnMute();
        else
            Sound::instance->Mute();
    }
    ShowSoundLook(on);
}

void SettingManager::TurnSound() {
    // Any value but 0 counts as on, as SetBtnSound and the effects player read it.
    const bool wasOn = Services::Store().GetInt("Sound", 1) != 0;
    // Writes a clean 0 or 1: a stored 5 counts as on and becomes 0, and the next press stores 1.
    const int now = wasOn ? 0 : 1;
    if (Sound::instance) {
        if (wasOn)
            Sound::instance->Mute();
        else
            Sound::instance->UnMute();
    }
    Services::Store().SetInt("Sound", now);
    ShowSoundLook(now == 1);
}

namespace {
BrickPalette::Kind ShownPalette() {
    // The live palette is preferred; the stored choice stands in when no palette object exists.
    return BrickPalette::instance ? BrickPalette::instance->Current() : BrickPalette::Stored();
}
}  // namespace

void SettingManager::ShowPaletteLook(bool colourBlind) {
    if (!buttonPalette) return;
    const auto& looks = buttonPalette->Children();
    if (looks.size() > 0) looks[0]->SetActive(colourBlind);
    if (looks.size() > 1) looks[1]->SetActive(!colourBlind);
}

void SettingManager::SetBtnPalette() { ShowPaletteLook(ShownPalette() == BrickPalette::Kind::ColourBlind); }

void SettingManager::TurnPalette() {
    const BrickPalette::Kind now = ShownPalette() == BrickPalette::Kind::ColourBlind
                                       ? BrickPalette::Kind::Standard
                                       : BrickPalette::Kind::ColourBlind;
    // Choose goes through the live palette; without one, the choice is only stored, and
    // ShownPalette reads it back from there.
    if (BrickPalette::instance)
        BrickPalette::instance->Choose(now);
    else
        BrickPalette::Store(now);
    ShowPaletteLook(now == BrickPalette::Kind::ColourBlind);
}

void SettingManager::Language() {
    // Closed first, so this panel has left the dialog stack before the language picker opens.
    SettingUIHide();
    if (TransManager::instance) TransManager::instance->UIShow();
}

void SettingManager::Rate() {
    SettingUIHide();
    if (RateUsMangaer::instance) RateUsMangaer::instance->RateUIShow();
}

void SettingManager::Facebook() { Open(facebookPage, "Facebook"); }
void SettingManager::Twitter() { Open(twitterPage, "Twitter"); }
void SettingManager::Tiktok() { Open(tiktokPage, "TikTok"); }
void SettingManager::More() { Open(makerPage, "maker's"); }

}  // namespace Ostrelle::Plus
