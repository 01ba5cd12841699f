#include "services/BannerStrip.h"

#include <algorithm>

#include "common/Localization.h"
#include "common/Log.h"
#include "common/Services.h"

namespace Ostrelle::Plus {

using namespace Common;

BannerStrip::~BannerStrip() {
    Localization::Get().LanguageChanged.Remove<&BannerStrip::LanguageSwitched>(this);
    Services::Get<IAdNetwork>().SetBannerScreen(nullptr);
}

void BannerStrip::Awake() {
    Services::Get<IAdNetwork>().SetBannerScreen(this);
    Localization::Get().LanguageChanged.Add<&BannerStrip::LanguageSwitched>(this);
}

// The mark's word changes with the language: its pill follows at once, not a frame later.
void BannerStrip::LanguageSwitched() {
    if (laidOutFor_ >= 0) LayOut(laidOutFor_);
}

void BannerStrip::ShowBanner(std::uint32_t creative) {
    if (!strip) return;
    shown_ = houseAds.empty() ? -1 : int(creative % houseAds.size());
    if (shown_ >= 0) {
        if (name) name->SetText(houseAds[std::size_t(shown_)].name);
        if (icon) icon->texture = houseIcons.At(std::size_t(shown_));
    }
    strip->SetActive(true);
}

void BannerStrip::Open() {
    const std::string link = shown_ >= 0 ? houseAds[std::size_t(shown_)].aaddres : std::string();
    if (AppInfo::IsOpenableLink(link))
        Services::Links().OpenURL(link);
    else
        Log::Info("banner: the ad shown has no store link to open");
}

namespace {

// The next code point of a UTF-8 text (a broken byte counts as itself).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i++]);
    const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = more ? b & (0x3F >> more) : b;
    for (int k = 0; k < more && i < text.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return c;
}

// Marks that sit on the letter before them (Thai vowels and tones, Indic vowel signs, Arabic vowels).
bool Combining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || (c >= 0x0900 && c <= 0x0903) ||
           (c >= 0x093A && c <= 0x094F) || (c >= 0x0951 && c <= 0x0957) || (c >= 0x0B82 && c <= 0x0B83) ||
           (c >= 0x0BBE && c <= 0x0BCD) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E);
}

bool Wide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x0B80 && c <= 0x0BFF);
}

}  // namespace

float BannerStrip::MarkWidth(std::string_view text, float fontSize) {
    // Bold capitals run about 0.85 of the label's height; ideographs, syllable blocks and Tamil letters
    // about one height. Generous on purpose: the label also shrinks a little if a font runs wider.
    float ems = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (Combining(c)) continue;
        ems += c == U' ' ? 0.35f : Wide(c) ? 1.1f : 0.85f;
    }
    return ems * fontSize;
}

void BannerStrip::Update() {
    if (band && band->sizeDelta.y != laidOutFor_) LayOut(band->sizeDelta.y);
}

void BannerStrip::LayOut(float h) {
    laidOutFor_ = h;
    // Asked of the table, not the label: the label may hear of a switch after this does.
    std::string markText;
    if (mark) markText = Localization::Get().Lookup(mark->Key()).value_or(mark->Text());
    const float pad = h * 0.12f;
    // The mark follows its word: the pill is as wide as the text in this language, never so small that the
    // word cannot be read on a small screen, and never taller than the band.
    const float font = std::min(std::max(h * 0.3f, kMarkMinFont), h * 0.6f);
    const Vec2 pill{std::max(MarkWidth(markText, font) + font * 1.5f, font * 2.2f), std::min(font * 1.5f, h * 0.8f)};
    if (markRect) {
        markRect->sizeDelta = pill;
        markRect->anchoredPosition = {pad, 0};
    }
    if (mark) {
        mark->fontSize = font;
        mark->minFontSize = font * 0.75f;
    }
    const float iconLeft = pad * 2 + pill.x;
    if (iconRect) {
        iconRect->sizeDelta = {h - 2 * pad, h - 2 * pad};
        iconRect->anchoredPosition = {iconLeft, 0};
    }
    if (nameRect) nameRect->SetOffsets({iconLeft + h, pad}, {-pad, -pad});
    if (name) name->fontSize = h * 0.42f;
}

}  // namespace Ostrelle::Plus
