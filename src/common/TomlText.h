// Our data files' TOML, read safely: the text is checked for what the parser cannot be trusted with before it
// is parsed, and every problem comes back as one line.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <toml++/toml.h>

namespace Ostrelle::Common {

struct TomlText {
    // The parsed table, or one error line "source:line: what". A byte outside ASCII is refused anywhere but
    // in a string or a comment: toml++ 3.3 reaches undefined behaviour on one after a bare key.
    static std::variant<toml::table, std::string> Parse(std::string_view text, std::string_view source);
    // The text with control characters (and DEL) shown as escapes, so a message stays on one line.
    static std::string OneLine(std::string_view text);
};

}  // namespace Ostrelle::Common
