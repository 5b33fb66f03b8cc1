#include "analyzer/app/core/carrier.h"

namespace velmora {

float MeasureCarrier(const TWaveRecord& raw)
{
    const auto& d = raw.Durations;
    const int32_t n = ValidLevelCount(raw);
    // The two levels are tested before the count, so D[2] and D[3] are read
    // even for a shorter record; they lie inside the 1024 entries. With n at
    // most 1024, i + 1 stays below 1023.
    int32_t i = 2;
    uint32_t sum = 0;
    while (static_cast<uint32_t>(d[static_cast<size_t>(i)]) < 50u &&
           static_cast<uint32_t>(d[static_cast<size_t>(i) + 1]) < 50u && i < n - 2) {
        sum += static_cast<uint32_t>(d[static_cast<size_t>(i)]) + static_cast<uint32_t>(d[static_cast<size_t>(i) + 1]);
        i += 2;
    }
    const int32_t pairs = (i - 2) / 2;
    if (sum == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(pairs) * 1000.0 / static_cast<double>(sum));
}

}  // namespace velmora
