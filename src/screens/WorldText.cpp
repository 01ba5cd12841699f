/*
 * Supplies label texts and fits them to a width. KeyText refills its cached string when the
 * current language differs from the one it was read in; FittedHeight scales a height by the width
 * that EstimatedWidth adds up.
 */
#include "screens/WorldText.h"

#include "common/Localization.h"

namespace Ostrelle::Tarvix {

using namespace Common;

const std::string& KeyText::Text() {
    Localization& l10n = Localization::Get();
    if (looked_ && language_ == l10n.Current()) return text_;
    looked_ = true;
    language_ = l10n.Current();
    text_ = l10n.Ready() ? l10n.Lookup(key_).value_or("") : "";
    return text_;
}

float EstimatedWidth(std::string_view utf8, float height) {
    float width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence's length. Only three-byte sequences are decoded, since
        // the wide ranges below lie within them; the others keep the lead byte as code, which is
        // below 0x1100 and so counts as narrow.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned code = lead;
        if (length == 3 && i + 2 < utf8.size())
            code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
        // Hangul jamo, the CJK blocks with kana and Hangul syllables, and the full-width forms.
        const bool wide = (code >= 0x1100 && code < 0x1200) || (code >= 0x2E80 && code < 0xD7B0) ||
                          (code >= 0xF900 && code < 0xFFEF);
        width += wide ? height : 0.6f * height;
        i += length;
    }
    return width;
}

float FittedHeight(std::string_view utf8, float height, float room) {
    const float width = EstimatedWidth(utf8, height);
    // Width is proportional to height, so one scaling is enough: ten Latin letters at height 50
    // take 300, and a room of 150 gives 25.
    return width > room && width > 0 ? height * room / width : height;
}

}  // namespace Ostrelle::Tarvix
