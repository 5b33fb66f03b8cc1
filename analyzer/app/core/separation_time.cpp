#include "analyzer/app/core/separation_time.h"

namespace velmora {

int32_t SepTimeMsFromText(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return kDefaultSepTimeMs;
    }
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return kDefaultSepTimeMs;
        }
        value = value * 10 + (c - '0');
        if (value > int64_t{INT32_MAX} + 1) {
            return kDefaultSepTimeMs;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        return kDefaultSepTimeMs;
    }
    return static_cast<int32_t>(value);
}

// The timer values were computed with the FPU as
//   trunc(8388608.0 - us * 1.8432) shr 8   and   trunc(65536.0 - us * 0.9216),
// and the board expects exactly those numbers. Here they are in integers,
// which gives the same results on every machine. us is a whole number of
// milliseconds (ms * 1000), so us * 1.8432 = 9216 * ms / 5 and
// us * 0.9216 = 4608 * ms / 5. The FPU constants lie a hair (about 2e-17
// relative) above their decimal values, so a product that should be whole
// comes out slightly above it and trunc takes one off the difference. The one
// exception is the 24-bit value at 5 ms: there the excess is below half a unit
// of the difference and rounds away.
TBoardTiming BoardTimingFromMs(int32_t ms)
{
    TBoardTiming t;
    if (ms < 0) {
        t.SepTimeUs = 1000;
    } else if (ms > 4000) {
        t.SepTimeUs = 4000000;
    } else {
        t.SepTimeUs = static_cast<uint32_t>(ms) * 1000;
    }
    const int64_t wholeMs = t.SepTimeUs / 1000;  // 0..4000

    // 8388608 - 9216 * ms / 5, always positive.
    const int64_t num24 = int64_t{8388608} * 5 - 9216 * wholeMs;
    int64_t timer24 = num24 / 5;
    if (num24 % 5 == 0 && wholeMs >= 10) {
        --timer24;
    }
    t.BoardTimer24 = static_cast<uint32_t>(timer24 >> 8);

    // 65536 - 4608 * ms / 5; from 72 ms on it is negative and out of range.
    const int64_t num16 = int64_t{65536} * 5 - 4608 * wholeMs;
    int64_t timer16 = -1;
    if (num16 > 0) {
        timer16 = num16 / 5;
        if (num16 % 5 == 0 && wholeMs >= 5) {
            --timer16;
        }
    }
    t.BoardTimer16 = (timer16 >= 0 && timer16 <= 0xFFFF) ? static_cast<uint32_t>(timer16) : 32000;
    return t;
}

}  // namespace velmora
