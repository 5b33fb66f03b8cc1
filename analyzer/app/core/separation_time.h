// The separation time typed in Edit6 and the two board timer values derived
// from it (Edit6Change).
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

inline constexpr int32_t kDefaultSepTimeMs = 32;

struct TBoardTiming {
    uint32_t SepTimeUs = 0;     // FSepTimeUs
    uint32_t BoardTimer16 = 0;  // FBoardTimer16, sent with CmdTimer16
    uint32_t BoardTimer24 = 0;  // FBoardTimer24, sent with CmdTimer24
};

// The milliseconds typed in Edit6: the integer the text holds (optional
// blanks in front, an optional sign, decimal digits, nothing after),
// kDefaultSepTimeMs otherwise.
int32_t SepTimeMsFromText(std::string_view text);

// The separation time in microseconds for the milliseconds typed (a negative
// count gives 1 ms, more than 4000 gives 4000 ms) and the two timer values
// the board is sent for it.
TBoardTiming BoardTimingFromMs(int32_t ms);

inline TBoardTiming BoardTimingFromText(std::string_view text)
{
    return BoardTimingFromMs(SepTimeMsFromText(text));
}

}  // namespace velmora
