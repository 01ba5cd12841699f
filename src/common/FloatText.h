// Floats as text, the same in every build: the shortest text that reads back to the same float, in the form
// std::to_chars gives ("5e-04", "0.001", "-2.175", "123456792"), and the reading back of such text. The
// browser's C++ library has no floating to_chars/from_chars, and fmt's "{}" picks other forms ("0.0005"),
// so saved games would differ between the builds without this.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Ostrelle::Common {

// As std::to_chars(float) without a format: the fewest characters, plain before exponent form on a tie.
std::string FloatText(float value);
// As std::from_chars(float, chars_format::general) over the whole text: an optional '-', digits with an
// optional point, an optional exponent; nothing before or after. nullopt for anything else and for values
// out of float's range (overflow, or non-zero digits that round to zero), as from_chars refuses them.
std::optional<float> FloatFromText(std::string_view text);
// The same for a double (settings and report sweeps).
std::optional<double> DoubleFromText(std::string_view text);

}  // namespace Ostrelle::Common
