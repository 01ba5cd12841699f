#include "common/FloatText.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

#include <locale.h>
#include <stdlib.h>

#include <fmt/format.h>

namespace Ostrelle::Common {

std::string FloatText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // fmt's "{}" gives the shortest round-trip digits, in a form of its own: take the digits and the
    // exponent out of it and lay them out as to_chars does.
    const std::string shortest = fmt::format("{}", value);
    std::string_view s = shortest;
    std::string out;
    if (!s.empty() && s[0] == '-') {
        out.push_back('-');
        s.remove_prefix(1);
    }
    std::string digits;
    int point = -1;  // digits before the decimal point
    std::size_t i = 0;
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] == '.')
            point = int(digits.size());
        else
            digits.push_back(s[i]);
    }
    if (point < 0) point = int(digits.size());
    int exp10 = i < s.size() ? std::atoi(std::string(s.substr(i + 1)).c_str()) : 0;
    // Leading zeros ("0.0005") move the point; trailing ones ("100") are implied by it.
    std::size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    point -= int(lead);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits == "0") return out + "0";
    const int n = int(digits.size());
    const int x = point - 1 + exp10;  // the value is d.ddd x 10^x

    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    sci += fmt::format("e{}{:02}", x < 0 ? '-' : '+', std::abs(x));
    const int fixedLength = x >= 0 ? std::max(n, x + 1) + (n > x + 1 ? 1 : 0) : 1 + 1 + (-x - 1) + n;
    if (int(sci.size()) < fixedLength) return out + sci;
    if (x < 0) return out + "0." + std::string(std::size_t(-x - 1), '0') + digits;
    // An integer wider than its shortest digits is written out exactly, as to_chars does.
    if (n <= x + 1) return out + fmt::format("{:.0f}", std::fabs(value));
    return out + digits.substr(0, std::size_t(x + 1)) + "." + digits.substr(std::size_t(x + 1));
}

namespace {

// The syntax from_chars takes in its general format: an optional '-', digits with an optional point, an
// optional exponent.
bool Plain(std::string_view text) {
    std::size_t i = 0;
    const auto digitsFrom = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t mantissa = digitsFrom();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digitsFrom();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digitsFrom() == 0) return false;
    }
    return i == text.size();
}

// The C locale, whatever decimal mark the program's locale has.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// Out of range as from_chars has it: overflow, or non-zero digits that come out as zero.
template <class T>
std::optional<T> InRange(T v, const std::string& text) {
    if (std::isinf(v)) return std::nullopt;
    if (v == 0 && text.find_first_of("123456789") < text.find_first_of("eE")) return std::nullopt;
    return v;
}

}  // namespace

// The syntax is checked first, so strtof/strtod (correctly rounded in glibc and in the browser's musl) read
// exactly what from_chars would.
std::optional<float> FloatFromText(std::string_view text) {
    if (!Plain(text)) return std::nullopt;
    const std::string copy(text);
    return InRange(strtof_l(copy.c_str(), nullptr, CLocale()), copy);
}

std::optional<double> DoubleFromText(std::string_view text) {
    if (!Plain(text)) return std::nullopt;
    const std::string copy(text);
    return InRange(strtod_l(copy.c_str(), nullptr, CLocale()), copy);
}

}  // namespace Ostrelle::Common
