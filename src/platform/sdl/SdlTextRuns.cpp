/*
 * Turns UTF-8 into code points and back, and cuts a line into pieces that can each be drawn with
 * one font in one direction. A line goes through Decode, then Itemize, which settles a script and
 * a bidi level for every code point and joins equal neighbours. VisualOrder takes a list of such
 * levels and says in which order to place them, and EncodeTo turns a range of code points back
 * into bytes. Nothing is remembered between calls: the reusable buffers belong to the caller, and
 * the overloads that return a value use fresh ones.
 */
#include "platform/sdl/SdlTextRuns.h"

#include <fribidi.h>

#include <algorithm>

namespace Ostrelle::Platform {

namespace {
using Script = SdlTextRuns::Script;

bool In(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

// Decides whether Itemize needs FriBidi at all. Besides right-to-left letters it accepts U+200F
// and the embedding, override and isolate controls, which can change levels in a line of Latin
// letters.
bool IsRightToLeft(char32_t cp) {
    return In(cp, 0x0590, 0x08FF) || In(cp, 0xFB1D, 0xFDFF) || In(cp, 0xFE70, 0xFEFF) || cp == 0x200F ||
           In(cp, 0x202A, 0x202E) || In(cp, 0x2066, 0x2069);
}
}  // namespace

// Itemize casts the Work vectors to FriBidi's own types, so a size that differs must stop the
// build rather than let FriBidi misread or overrun the buffers.
static_assert(sizeof(FriBidiChar) == sizeof(std::uint32_t) &&
              sizeof(FriBidiCharType) == sizeof(std::uint32_t) &&
              sizeof(FriBidiBracketType) == sizeof(std::uint32_t) &&
              sizeof(FriBidiLevel) == sizeof(signed char));

std::vector<char32_t> SdlTextRuns::Decode(std::string_view s) {
    std::vector<char32_t> out;
    Decode(s, out);
    return out;
}

void SdlTextRuns::Decode(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    // Each code point uses at least one byte, so the loop never has to reallocate.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xE2 >> 4 is 14, so 3 bytes. A stray
        // continuation byte such as 0x80 matches none and gives 0.
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The length test keeps the reads below inside s. A text ending in E2 82 gives two U+FFFD,
        // one for each byte.
        if (n == 0 || i + std::size_t(n) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each later byte adds six. E2 82 AC goes 0x2,
        // 0x82, 0x20AC.
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
            ok = ok && (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so E2 41 42 gives U+FFFD, A, B
        // and the letters are not swallowed.
        i += ok ? std::size_t(n) : 1;
    }
}

std::string SdlTextRuns::Encode(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end) {
    std::string out;
    EncodeTo(cps, begin, end, out);
    return out;
}

// The caller keeps end within cps.size(), as the index is not checked; begin at or past end
// appends nothing.
void SdlTextRuns::EncodeTo(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end,
                           std::string& out) {
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = cps[i];
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            // Four bytes carry 3 + 6 + 6 + 6 bits: U+1F600 becomes F0 9F 98 80.
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

// The first matching range wins, so the Common tests must stay above the script ranges. What no
// range lists ends as Latin: accented letters, but also Hebrew.
SdlTextRuns::Script SdlTextRuns::ScriptOf(char32_t cp) {
    if (cp < 0x80) return In(cp, 'A', 'Z') || In(cp, 'a', 'z') ? Script::Latin : Script::Common;
    if (In(cp, 0x00A0, 0x00BF) || cp == 0x00D7 || cp == 0x00F7) return Script::Common;
    // Combining accents, joiners and currency signs are Common so that they stay in the run of the
    // text before them; a script of their own would cut an accent from its letter.
    if (In(cp, 0x0300, 0x036F) || In(cp, 0x2000, 0x206F) || In(cp, 0x20A0, 0x20CF)) return Script::Common;
    if (In(cp, 0xFE00, 0xFE0F) || cp == 0x0964 || cp == 0x0965) return Script::Common;  // dandas: Bengali too
    if (In(cp, 0x0370, 0x03FF) || In(cp, 0x1F00, 0x1FFF)) return Script::Greek;
    if (In(cp, 0x0400, 0x052F) || In(cp, 0x1C80, 0x1C8F)) return Script::Cyrillic;
    if (In(cp, 0x0600, 0x06FF) || In(cp, 0x0750, 0x077F) || In(cp, 0x08A0, 0x08FF) ||
        In(cp, 0xFB50, 0xFDFF) || In(cp, 0xFE70, 0xFEFF))
        return Script::Arabic;
    if (In(cp, 0x0900, 0x097F) || In(cp, 0xA8E0, 0xA8FF)) return Script::Devanagari;
    if (In(cp, 0x0980, 0x09FF)) return Script::Bengali;
    if (In(cp, 0x0B80, 0x0BFF)) return Script::Tamil;
    if (In(cp, 0x0E00, 0x0E7F)) return Script::Thai;
    // The wide range also holds kana and CJK punctuation, so U+3000 counts as Cjk, not as a Common
    // space.
    if (In(cp, 0x1100, 0x11FF) || In(cp, 0x2E80, 0x9FFF) || In(cp, 0xA960, 0xA97F) ||
        In(cp, 0xAC00, 0xD7FF) || In(cp, 0xF900, 0xFAFF) || In(cp, 0xFE30, 0xFE4F) ||
        In(cp, 0xFF00, 0xFFEF) || In(cp, 0x20000, 0x3FFFF))
        return Script::Cjk;
    return Script::Latin;
}

bool SdlTextRuns::IsMark(char32_t cp) {
    // Below U+0300 control characters, tab and line feed included, and the soft hyphen are
    // answered without asking FriBidi.
    if (cp < 0x300) return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD;
    const FriBidiCharType type = fribidi_get_bidi_type(FriBidiChar(cp));
    return type == FRIBIDI_TYPE_NSM || type == FRIBIDI_TYPE_BN;
}

const char* SdlTextRuns::Tag(Script script) {
    switch (script) {
        case Script::Greek:
            return "Grek";
        case Script::Cyrillic:
            return "Cyrl";
        case Script::Arabic:
            return "Arab";
        case Script::Devanagari:
            return "Deva";
        case Script::Bengali:
            return "Beng";
        case Script::Tamil:
            return "Taml";
        case Script::Thai:
            return "Thai";
        case Script::Cjk:
            return "Hani";
        // Latin lands here. Common would too, but Itemize leaves no piece Common.
        default:
            return "Latn";
    }
}

std::vector<SdlTextRuns::Piece> SdlTextRuns::Itemize(const std::vector<char32_t>& cps) {
    std::vector<Piece> pieces;
    Work work;
    Itemize(cps, pieces, work);
    return pieces;
}

// Works in three passes: scripts, levels, then joining. For "1 аб, x" the digit and space take
// Cyrillic from the letters after them, the comma and space from those before, giving [0, 6)
// Cyrillic and [6, 7) Latin.
void SdlTextRuns::Itemize(const std::vector<char32_t>& cps, std::vector<Piece>& pieces, Work& work) {
    const std::size_t n = cps.size();
    pieces.clear();
    if (n == 0) return;

    std::vector<Script>& scripts = work.scripts;
    scripts.resize(n);
    Script last = Script::Common;
    for (std::size_t i = 0; i < n; ++i) {
        const Script s = ScriptOf(cps[i]);
        if (s != Script::Common) last = s;
        scripts[i] = s == Script::Common ? last : s;
    }
    // Only code points before the first real script can still be Common here, so the second loop
    // stops at the first that is not.
    Script first = Script::Latin;
    for (Script s : scripts)
        if (s != Script::Common) {
            first = s;
            break;
        }
    for (auto& s : scripts)
        if (s == Script::Common)
            s = first;
        else
            break;

    std::vector<int>& levels = work.levels;
    // Work is reused, so levels of an earlier line must be cleared; a line without right-to-left
    // characters keeps these zeros.
    levels.assign(n, 0);
    if (std::any_of(cps.begin(), cps.end(), IsRightToLeft)) {
        work.chars.assign(cps.begin(), cps.end());
        work.types.resize(n);
        work.brackets.resize(n);
        work.bidiLevels.resize(n);
        auto* chars = reinterpret_cast<const FriBidiChar*>(work.chars.data());
        auto* types = reinterpret_cast<FriBidiCharType*>(work.types.data());
        auto* brackets = reinterpret_cast<FriBidiBracketType*>(work.brackets.data());
        auto* lv = reinterpret_cast<FriBidiLevel*>(work.bidiLevels.data());
        const auto len = static_cast<FriBidiStrIndex>(n);
        // The order matters: bracket types are worked out from the bidi types, and the levels from
        // both.
        fribidi_get_bidi_types(chars, len, types);
        fribidi_get_bracket_types(chars, len, types, brackets);
        // ON lets the text itself decide the paragraph direction.
        FriBidiParType base = FRIBIDI_PAR_ON;
        // Zero means FriBidi failed; the levels then stay 0 and the line runs left to right.
        if (fribidi_get_par_embedding_levels_ex(types, brackets, len, &base, lv) != 0)
            for (std::size_t i = 0; i < n; ++i) levels[i] = lv[i];
    }

    for (std::size_t i = 0; i < n; ++i) {
        if (pieces.empty() || pieces.back().script != scripts[i] || pieces.back().level != levels[i])
            pieces.push_back({i, i, scripts[i], levels[i]});
        // Each piece begins where the last one ended, so together they cover [0, n) without gaps.
        pieces.back().end = i + 1;
    }
}

std::vector<std::size_t> SdlTextRuns::VisualOrder(const std::vector<int>& levels) {
    std::vector<std::size_t> order;
    VisualOrder(levels, order);
    return order;
}

// Reverses every stretch at or above a level, from the highest level down to the lowest odd one.
// Levels {1, 2, 2} become {0, 2, 1} at level 2 and {1, 2, 0} at level 1: the inner pair reads left
// to right again, placed before run 0.
void SdlTextRuns::VisualOrder(const std::vector<int>& levels, std::vector<std::size_t>& order) {
    order.resize(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (levels.empty()) return;
    const int highest = *std::max_element(levels.begin(), levels.end());
    // Without an odd level this stays above highest, so the loop below does not run and the order
    // is unchanged.
    int lowestOdd = highest + 1;
    for (int l : levels)
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    for (int level = highest; level >= lowestOdd; --level)
        for (std::size_t i = 0; i < order.size();) {
            // Levels are looked up through order, because earlier passes have already moved the
            // indices.
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && levels[order[j]] >= level) ++j;
            std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
            i = j;
        }
}

// The first kana or Hangul found decides, even if the other follows; ideographs alone fit several
// faces and leave the preferred one.
SdlTextRuns::Han SdlTextRuns::HanFor(const std::vector<char32_t>& cps, Han preferred) {
    for (char32_t cp : cps) {
        if (In(cp, 0x3040, 0x30FF) || In(cp, 0x31F0, 0x31FF)) return Han::Japanese;
        if (In(cp, 0xAC00, 0xD7AF) || In(cp, 0x1100, 0x11FF) || In(cp, 0x3130, 0x318F)) return Han::Korean;
    }
    return preferred;
}

}  // namespace Ostrelle::Platform
