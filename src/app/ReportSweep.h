// A sweep over one setting for the balance report: KEY=A:B:STEP (A to B, both included) or KEY=A,B,C.
// Each value becomes a settings text of its own, the base file's with that one key changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Ostrelle::Tarvix::BalanceReport {

struct Sweep {
    // Enough for a smooth curve; each value plays every seed again.
    static constexpr std::size_t kMaxValues = 50;

    std::string key;      // the key's name, as the settings file has it
    std::string section;  // its section
    std::vector<std::string> values;  // each as a TOML number

    // The sweep, or the line saying what is wrong with the text.
    static std::variant<Sweep, std::string> Parse(std::string_view spec);
    // Writes to text base (a settings file's text, maybe empty) with the key set to value; the error line
    // when base is not TOML. The settings the text gives are not checked here.
    std::optional<std::string> Apply(const std::string& base, const std::string& value, std::string& text) const;
};

}  // namespace Ostrelle::Tarvix::BalanceReport
