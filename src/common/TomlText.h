// Our data files' TOML, read safely: the text is checked for what the parser cannot be trusted with before it
// is parsed, and every problem comes back as one line.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <toml++/toml.h>

namespace Ostrelle::Common {

struct TomlText {
    // The parsed table, or one error line "source:line: what". The parser sees the text in ASCII only (toml++
    // 3.3 reaches undefined behaviour on some other characters): outside ASCII, a character is kept as an
    // escape in a double-quoted string, dropped from a comment, and refused anywhere else.
    static std::variant<toml::table, std::string> Parse(std::string_view text, std::string_view source);
    // The text with control characters (C0, DEL and C1) and bytes of broken UTF-8 shown as escapes, so a
    // message stays on one line and a terminal shows it as text.
    static std::string OneLine(std::string_view text);
};

}  // namespace Ostrelle::Common
