#include "common/TomlText.h"

#include <fmt/format.h>

#include <optional>

namespace Ostrelle::Common {

namespace {

// The line (from 1) of the first byte above 0x7f that stands outside a string and a comment, if any.
std::optional<int> NonAsciiOutsideStrings(std::string_view t) {
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = t.size();
    auto startsWith = [&](std::string_view s) { return t.substr(i, s.size()) == s; };
    // Skips to just past the closing delimiter (plus up to two more quotes, which belong to the text).
    auto skipMultiLine = [&](std::string_view close, bool escapes) {
        for (i += 3; i < n; ++i) {
            if (t[i] == '\n') ++line;
            if (escapes && t[i] == '\\') {
                if (i + 1 < n && t[i + 1] == '\n') ++line;
                ++i;
            } else if (startsWith(close)) {
                i += 3;
                for (int extra = 0; extra < 2 && i < n && t[i] == close[0]; ++extra) ++i;
                return;
            }
        }
    };
    auto skipSingleLine = [&](char close, bool escapes) {
        for (++i; i < n && t[i] != '\n'; ++i) {
            if (escapes && t[i] == '\\') {
                if (i + 1 < n && t[i + 1] == '\n') break;
                ++i;
            } else if (t[i] == close) {
                ++i;
                return;
            }
        }
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '#') {
            while (i < n && t[i] != '\n') ++i;
        } else if (startsWith("\"\"\"")) {
            skipMultiLine("\"\"\"", true);
        } else if (startsWith("'''")) {
            skipMultiLine("'''", false);
        } else if (c == '"') {
            skipSingleLine('"', true);
        } else if (c == '\'') {
            skipSingleLine('\'', false);
        } else if (c >= 0x80) {
            return line;
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::variant<toml::table, std::string> TomlText::Parse(std::string_view text, std::string_view source) {
    if (const std::optional<int> line = NonAsciiOutsideStrings(text))
        return OneLine(
            fmt::format("{}:{}: a character outside ASCII stands outside a quoted string", source, *line));
    try {
        return toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        return OneLine(fmt::format("{}:{}: {}", source, e.source().begin.line, e.description()));
    }
}

std::string TomlText::OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += ch;
    }
    return out;
}

}  // namespace Ostrelle::Common
