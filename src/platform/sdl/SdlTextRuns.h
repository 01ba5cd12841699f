// How SdlText cuts a line for its fonts: code points, the script of each (so a run of Arabic goes to
// the Arabic font even though DejaVu has a few Arabic letters), bidi levels (FriBidi), and the visual
// order of the runs. No SDL here, so it is tested without fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrelle::Platform {

class SdlTextRuns {
public:
    // Scripts that need a font of their own; Common (spaces, digits, punctuation, marks) joins its
    // neighbours.
    enum class Script : std::uint8_t {
        Common,
        Latin,
        Greek,
        Cyrillic,
        Arabic,
        Devanagari,
        Bengali,
        Tamil,
        Thai,
        Cjk
    };
    // The faces of a CJK font collection, in Noto's order: the same code points drawn the Japanese,
    // Korean, Simplified or Traditional Chinese way.
    enum class Han : int { Japanese = 0, Korean = 1, Simplified = 2, Traditional = 3 };

    struct Piece {
        std::size_t begin = 0, end = 0;  // code point indices, end excluded
        Script script = Script::Latin;
        int level = 0;  // bidi embedding level: odd is right to left
    };

    // Buffers the calls below reuse, so that a line laid out every frame allocates nothing once they
    // have grown to its size.
    struct Work {
        std::vector<Script> scripts;
        std::vector<int> levels;
        std::vector<std::uint32_t> chars, types, brackets;
        std::vector<signed char> bidiLevels;
    };

    // UTF-8 to code points; a broken sequence gives U+FFFD.
    static std::vector<char32_t> Decode(std::string_view utf8);
    static void Decode(std::string_view utf8, std::vector<char32_t>& out);
    static std::string Encode(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end);
    // Appends the UTF-8 of cps[begin, end) to out.
    static void EncodeTo(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end,
                         std::string& out);
    static Script ScriptOf(char32_t cp);
    // ISO 15924 tag for HarfBuzz ("Arab", "Deva", ...).
    static const char* Tag(Script script);
    // Pieces in logical order, each of one script and one bidi level. Common code points take the script
    // before them (at the start, the one after); a line of Common only is Latin.
    static std::vector<Piece> Itemize(const std::vector<char32_t>& cps);
    static void Itemize(const std::vector<char32_t>& cps, std::vector<Piece>& out, Work& work);
    // Indices into levels in visual order, left to right (rule L2 of the bidi algorithm).
    static std::vector<std::size_t> VisualOrder(const std::vector<int>& levels);
    static void VisualOrder(const std::vector<int>& levels, std::vector<std::size_t>& out);
    // Kana means Japanese and Hangul Korean whatever the language; otherwise the preferred face.
    static Han HanFor(const std::vector<char32_t>& cps, Han preferred);
    // A code point drawn onto or between its neighbours rather than beside them: combining marks, variation
    // selectors, joiners and other invisible controls.
    static bool IsMark(char32_t cp);
};

}  // namespace Ostrelle::Platform
