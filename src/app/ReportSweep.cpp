/*
 * Reads a sweep's text into a section, a key and a list of number literals, and writes one of
 * those literals into a settings text. The spelling of a literal carries its type: Parse writes a
 * point into fractional values, and Apply looks for it to choose between a TOML integer and a
 * float. Problems come back as a message, not as an exception, when the sweep text or the base
 * text cannot be parsed.
 */
#include "app/ReportSweep.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "app/GameSettings.h"
#include "common/FloatText.h"
#include "common/TomlText.h"

namespace Ostrelle::Tarvix::BalanceReport {

namespace {

// Through common/FloatText: the browser build's C++ library has no floating from_chars.
std::optional<double> Number(std::string_view t) { return Common::DoubleFromText(t); }

bool Whole(std::string_view t) { return t.find_first_of(".eE") == std::string_view::npos; }

// A value as TOML writes it: whole numbers without a point, others without float noise (0.3, not
// 0.30000000000000004).
std::string Literal(double v, bool whole) {
    if (whole) return fmt::format("{}", std::llround(v));
    const double rounded = std::round(v * 1e9) / 1e9;
    std::string t = fmt::format("{}", rounded);
    // A fractional sweep that passes through 2 must give "2.0"; as "2" it would be stored as an
    // integer.
    if (t.find_first_of(".eE") == std::string::npos) t += ".0";
    return t;
}

}  // namespace

std::variant<Sweep, std::string> Sweep::Parse(std::string_view spec) {
    const std::string shown = Common::TomlText::OneLine(spec);
    const auto eq = spec.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return "--sweep " + shown + ": expected KEY=A:B:STEP or KEY=A,B,C";
    Sweep s;
    std::string_view name = spec.substr(0, eq), list = spec.substr(eq + 1);
    // A dotted name gives its section itself, cut at the first dot and not looked up here; a bare
    // name has to be known to GameSettings.
    if (const auto dot = name.find('.'); dot != std::string_view::npos) {
        s.section = std::string(name.substr(0, dot));
        name = name.substr(dot + 1);
    } else if (const auto section = GameSettings::SectionOf(name)) {
        s.section = *section;
    } else {
        return "--sweep " + shown + ": no settings key " + Common::TomlText::OneLine(name);
    }
    s.key = std::string(name);
    const auto bad = [&] { return "--sweep " + shown + ": expected numbers, A:B:STEP with A <= B and STEP > 0, or A,B,C"; };
    if (list.find(':') != std::string_view::npos) {
        std::vector<std::string_view> parts;
        for (std::size_t at = 0;;) {
            const auto colon = list.find(':', at);
            parts.push_back(list.substr(at, colon == std::string_view::npos ? colon : colon - at));
            if (colon == std::string_view::npos) break;
            at = colon + 1;
        }
        if (parts.size() != 3) return bad();
        const auto a = Number(parts[0]), b = Number(parts[1]), step = Number(parts[2]);
        if (!a || !b || !step || *step <= 0 || *a > *b) return bad();
        // One fractional part makes the whole range fractional: 0:1:0.5 gives 0.0, 0.5, 1.0.
        const bool whole = Whole(parts[0]) && Whole(parts[1]) && Whole(parts[2]);
        // 0.3 / 0.1 comes out just under 3, so without the slack 0:0.3:0.1 would lose its last
        // value. When the step misses B the range stops before it: 1:10:4 gives 1, 5, 9.
        const double count = std::floor((*b - *a) / *step + 1e-9) + 1;
        // Compared as a double, before the conversion to int below, which a huge count would
        // overflow.
        if (count > double(kMaxValues))
            return fmt::format("--sweep {}: at most {} values", shown, kMaxValues);
        // Each value is computed from A, so rounding errors do not add up along the range.
        for (int i = 0; i < int(count); ++i) s.values.push_back(Literal(*a + *step * i, whole));
    } else {
        for (std::size_t at = 0;;) {
            const auto comma = list.find(',', at);
            const std::string_view part = list.substr(at, comma == std::string_view::npos ? comma : comma - at);
            const auto v = Number(part);
            if (!v) return bad();
            // In a list each item keeps its own kind: 1,2.5 gives an integer and a float.
            s.values.push_back(Literal(*v, Whole(part)));
            if (s.values.size() > kMaxValues) return fmt::format("--sweep {}: at most {} values", shown, kMaxValues);
            if (comma == std::string_view::npos) break;
            at = comma + 1;
        }
    }
    return s;
}

std::optional<std::string> Sweep::Apply(const std::string& base, const std::string& value,
                                        std::string& text) const {
    // The base is parsed anew on each call, so one value of the sweep never carries over into the
    // next. On an error text is left as it was.
    auto parsed = Common::TomlText::Parse(base, "the settings");
    if (const std::string* error = std::get_if<std::string>(&parsed)) return *error;
    toml::table& root = std::get<toml::table>(parsed);
    toml::table* table = root.get_as<toml::table>(section);
    // Reached when the section is absent or is not a table; in the second case the new table
    // replaces what was there.
    if (!table) table = root.insert_or_assign(section, toml::table{}).first->second.as_table();
    if (Whole(value))
        table->insert_or_assign(key, std::int64_t(std::stoll(value)));
    else
        table->insert_or_assign(key, std::stod(value));
    std::ostringstream out;
    // The text is written out from the parsed table, so the base's comments and layout are not
    // kept.
    out << root << "\n";
    text = out.str();
    return std::nullopt;
}

}  // namespace Ostrelle::Tarvix::BalanceReport
