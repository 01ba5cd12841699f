#include "common/TomlText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Ostrelle::Common {

namespace {

// A byte that continues a bare key or a bare value (a number, a date, true).
bool InBareToken(unsigned char c) {
    static constexpr std::string_view kBreaks = " \t\r\n=[]{},#\"'";
    return kBreaks.find(char(c)) == std::string_view::npos;
}

// The code point of the UTF-8 sequence at t[i] and its length; none for a malformed, overlong or surrogate
// one.
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view t, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[i + k]); };
    const unsigned char lead = b(0);
    const std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (len == 0 || lead > 0xF4 || i + len > t.size()) return std::nullopt;
    char32_t cp = lead & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return std::pair{cp, len};
}

struct Refused {
    int line;
    const char* why;
};

// The same document in ASCII only, which is all the parser is given: toml++ 3.3 reaches undefined behaviour
// when it tests some characters outside ASCII for being a space, and where it does that depends on how it
// reads a broken text. So a character outside ASCII becomes a \u escape inside a string (a literal string is
// given as the same double-quoted one), goes from a comment, and is refused anywhere else.
std::variant<std::string, Refused> AsciiOnly(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = t.size();
    enum class In { Text, Comment, Basic, MultiBasic, Literal, MultiLiteral } in = In::Text;
    bool bare = false;  // the byte before continues a bare token: a quote here opens no string
    const auto at = [&](std::string_view s) { return t.substr(i, s.size()) == s; };
    const auto copy = [&](std::size_t count) {
        out.append(t.substr(i, count));
        i += count;
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        const bool literal = in == In::Literal || in == In::MultiLiteral;
        const bool basic = in == In::Basic || in == In::MultiBasic;
        const bool multi = in == In::MultiBasic || in == In::MultiLiteral;
        if (c >= 0x80) {
            const auto decoded = DecodeUtf8(t, i);
            if (!decoded) return Refused{line, "the text is not UTF-8"};
            if (basic || literal) {
                out += decoded->first > 0xFFFF ? fmt::format("\\U{:08X}", std::uint32_t(decoded->first))
                                               : fmt::format("\\u{:04X}", std::uint32_t(decoded->first));
            } else if (in != In::Comment) {
                return Refused{line, "a character outside ASCII stands outside a quoted string"};
            }
            i += decoded->second;
            continue;
        }
        if (c == '\n') ++line;
        if (in == In::Text) {
            if (c == '#') {
                in = In::Comment;
            } else if ((c == '"' || c == '\'') && !bare) {
                const bool three = at(std::string(3, char(c)));
                in = c == '"' ? (three ? In::MultiBasic : In::Basic)
                              : (three ? In::MultiLiteral : In::Literal);
                out += three ? "\"\"\"" : "\"";
                i += three ? 3 : 1;
                continue;
            }
            bare = InBareToken(c) || c == '"' || c == '\'';
            copy(1);
        } else if (in == In::Comment) {
            if (c == '\n') in = In::Text;
            copy(1);
        } else if (basic && c == '\\') {
            // An escape letter, or in a multi-line string the spaces after a line-ending backslash: the
            // parser tests what follows for a space, so it must be ASCII.
            std::size_t j = i + 1;
            while (multi && j < n && (t[j] == ' ' || t[j] == '\t' || t[j] == '\r' || t[j] == '\n')) ++j;
            if (j < n && static_cast<unsigned char>(t[j]) >= 0x80)
                return Refused{line + int(std::count(t.begin() + i, t.begin() + j, '\n')),
                               "a character outside ASCII follows a backslash"};
            copy(i + 1 < n && t[i + 1] != '\n' ? 2 : 1);
        } else if (const char close = basic ? '"' : '\''; !multi && (c == close || c == '\n')) {
            in = In::Text;
            bare = false;
            out += c == '\n' ? '\n' : '"';
            ++i;
        } else if (multi && at(std::string(3, close))) {
            // Up to two more quotes belong to the text.
            std::size_t quotes = 3;
            while (quotes < 5 && i + quotes < n && t[i + quotes] == close) ++quotes;
            out.append(quotes - 3, close);
            out += "\"\"\"";
            i += quotes;
            in = In::Text;
            bare = false;
        } else if (literal && (c == '\\' || c == '"')) {
            out += '\\';
            copy(1);
        } else {
            copy(1);
        }
    }
    return out;
}

}  // namespace

std::variant<toml::table, std::string> TomlText::Parse(std::string_view text, std::string_view source) {
    auto ascii = AsciiOnly(text);
    if (const Refused* r = std::get_if<Refused>(&ascii))
        return OneLine(fmt::format("{}:{}: {}", source, r->line, r->why));
    try {
        return toml::parse(std::get<std::string>(ascii), source);
    } catch (const toml::parse_error& e) {
        return OneLine(fmt::format("{}:{}: {}", source, e.source().begin.line, e.description()));
    }
}

std::string TomlText::OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else if (c < 0x20 || c == 0x7f)
                out += fmt::format("\\x{:02x}", c);
            else
                out += char(c);
            ++i;
            continue;
        }
        // A terminal may take the C1 controls (U+0080 to U+009F) as commands too, and a stray byte of a
        // broken sequence as one of them: both are shown as escapes, the rest of UTF-8 as it stands.
        const auto decoded = DecodeUtf8(text, i);
        if (!decoded) {
            out += fmt::format("\\x{:02x}", c);
            ++i;
            continue;
        }
        const auto [cp, n] = *decoded;
        if (cp < 0xA0)
            out += fmt::format("\\u{:04x}", std::uint32_t(cp));
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace Ostrelle::Common
