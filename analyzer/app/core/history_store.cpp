/*
 * Appends captures to the history until it holds kHistoryLimit records, then shifts the oldest
 * out; it also formats one list line per record.
 */
#include "analyzer/app/core/history_store.h"

#include <cstdio>

namespace velmora {

void THistoryStore::AddToHistory(const TWaveRecord& record)
{
    const WaveRecordBytes bytes = EncodeWaveRecord(record);
    if (Count() < kHistoryLimit)
        array_.Append(bytes);
    else
        array_.ShiftIn(bytes);
}

std::string THistoryStore::HistoryLine(int i) const
{
    const auto r = Record(i);
    if (!r)
        return {};
    // The formatted line fits in 64 bytes; snprintf cuts anything longer and ends it with a zero.
    char line[64];
    std::snprintf(line, sizeof line, "%03d: %02d-%02d %02d:%02d:%02d:%02d", i, r->CaptureDate.Month,
                  r->CaptureDate.Day, r->CaptureTime.Hour, r->CaptureTime.Minute, r->CaptureTime.Second,
                  r->CaptureTime.Hundredths);
    return line;
}

}  // namespace velmora
