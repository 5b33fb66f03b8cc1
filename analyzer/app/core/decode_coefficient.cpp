/*
 * Scans the leading number by hand to find where it ends, then converts just that span with
 * from_chars and narrows the result to float.
 */
#include "decode_coefficient.h"

#include <charconv>
#include <cfloat>
#include <cmath>

namespace velmora {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<float> ParseCoefficient(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // begin includes the sign.
    const size_t begin = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // A lone sign or point has no digits, so "-" and "." fail while ".5" and "5." pass.
    if (digits == 0) return std::nullopt;
    // An exponent counts only with its digits: "1e" is the number 1 and a letter.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    // from_chars, not strtod: the number reads the same whatever the locale.
    size_t from = begin;
    // from_chars accepts '-' but not '+', so the plus is stepped over. digits > 0 ensures from
    // lies inside the text.
    if (text[from] == '+') ++from;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data() + from, text.data() + i, value);
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    if (ec != std::errc() || end != text.data() + i) return std::nullopt;
    // "1e39" fits a double but not a float; "1e400" has already failed as out of range above.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace velmora
