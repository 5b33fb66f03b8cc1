// Any 4412 bytes are a record: it must survive a round trip byte for byte, and
// measuring, averaging and summing it must stay inside its durations.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "analyzer/app/core/carrier.h"
#include "analyzer/app/core/channel.h"
#include "analyzer/app/core/wave_record.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kWaveRecordSize)
        return 0;
    const std::span<const uint8_t, kWaveRecordSize> in(data, kWaveRecordSize);
    TWaveRecord r = DecodeWaveRecord(in);
    const WaveRecordBytes back = EncodeWaveRecord(r);
    if (std::memcmp(back.data(), data, kWaveRecordSize) != 0)
        std::abort();
    if (RecordName(r).size() > kRecordNameSize)
        std::abort();

    (void)CaptureDuration(r);
    const float khz = MeasureCarrier(r);
    if (!(khz >= 0.0f))
        std::abort();

    int32_t tol = 200;
    if (size >= kWaveRecordSize + 4)
        std::memcpy(&tol, data + kWaveRecordSize, 4);
    TChannel lane;
    lane.Raw = r;
    lane.ShowAverage = true;
    RefreshChannel(lane, tol);
    // Averaging changes only the valid levels.
    const int32_t n = ValidLevelCount(r);
    for (int32_t i = n; i < kMaxLevels; ++i) {
        if (lane.Display.Durations[static_cast<size_t>(i)] != r.Durations[static_cast<size_t>(i)])
            std::abort();
    }
    if (tol <= 0 && lane.Display != r)
        std::abort();

    SetRecordName(r, std::string_view(reinterpret_cast<const char*>(data), size > 64 ? 64 : size));
    if (r.Name[kRecordNameSize - 1] != '\0')
        std::abort();
    return 0;
}
