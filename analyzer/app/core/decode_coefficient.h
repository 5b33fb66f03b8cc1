// The timing coefficients typed into the decoding pages: the decimal number
// a box's text begins with, as a single-precision value.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

inline constexpr const char* kDefaultCoefficientText = "1.0";

// Leading blanks, an optional sign, digits with an optional decimal point and
// an optional exponent; what follows the number is ignored ("1.5x" is 1.5).
// nullopt when the text begins with no number or the number is beyond the
// single-precision range ("x1.5", "1e39", "").
std::optional<float> ParseCoefficient(std::string_view text);

}  // namespace velmora
