/*
 * Converts a capture between TWaveRecord and its 4412-byte little-endian layout, field by field at
 * fixed offsets. It also builds, names and sums records. Every byte of the layout lands in some
 * field, reserved ones included, so decoding and then encoding gives back the same bytes.
 * LevelCount is stored as read; only MakeCaptureRecord and CaptureDuration limit it.
 */
#include "analyzer/app/core/wave_record.h"

#include <algorithm>
#include <cstring>

#include "platform/encoding/le_bytes.h"

namespace velmora {

void EncodeWaveRecord(const TWaveRecord& r, std::span<uint8_t, kWaveRecordSize> out)
{
    uint8_t* p = out.data();
    PutLeInt16(p + kOffKind, r.Kind);
    p[kOffFlag] = r.Flag;
    std::memcpy(p + kOffReserved1, r.Reserved1.data(), kReserved1Size);
    std::memcpy(p + kOffName, r.Name.data(), kRecordNameSize);
    PutLeInt32(p + kOffYear, r.CaptureDate.Year);
    // The layout puts Day before Month and Minute before Hour, so the writes follow the offsets
    // rather than the usual reading order.
    p[kOffDay] = r.CaptureDate.Day;
    p[kOffMonth] = r.CaptureDate.Month;
    p[kOffMinute] = r.CaptureTime.Minute;
    p[kOffHour] = r.CaptureTime.Hour;
    p[kOffHundredths] = r.CaptureTime.Hundredths;
    p[kOffSecond] = r.CaptureTime.Second;
    std::memcpy(p + kOffReserved2, r.Reserved2.data(), kReserved2Size);
    PutLeInt32(p + kOffLevelCount, r.LevelCount);
    // All 1024 slots are written whatever LevelCount says, so the unused durations go out as they
    // are held.
    for (int32_t i = 0; i < kMaxLevels; ++i)
        PutLeInt32(p + kOffDurations + 4 * static_cast<size_t>(i), r.Durations[static_cast<size_t>(i)]);
}

WaveRecordBytes EncodeWaveRecord(const TWaveRecord& record)
{
    WaveRecordBytes bytes{};
    EncodeWaveRecord(record, bytes);
    return bytes;
}

TWaveRecord DecodeWaveRecord(std::span<const uint8_t, kWaveRecordSize> in)
{
    const uint8_t* p = in.data();
    TWaveRecord r;
    r.Kind = GetLeInt16(p + kOffKind);
    r.Flag = p[kOffFlag];
    std::memcpy(r.Reserved1.data(), p + kOffReserved1, kReserved1Size);
    std::memcpy(r.Name.data(), p + kOffName, kRecordNameSize);
    r.CaptureDate.Year = GetLeInt32(p + kOffYear);
    r.CaptureDate.Day = p[kOffDay];
    r.CaptureDate.Month = p[kOffMonth];
    r.CaptureTime.Minute = p[kOffMinute];
    r.CaptureTime.Hour = p[kOffHour];
    r.CaptureTime.Hundredths = p[kOffHundredths];
    r.CaptureTime.Second = p[kOffSecond];
    std::memcpy(r.Reserved2.data(), p + kOffReserved2, kReserved2Size);
    r.LevelCount = GetLeInt32(p + kOffLevelCount);
    for (int32_t i = 0; i < kMaxLevels; ++i)
        r.Durations[static_cast<size_t>(i)] = GetLeInt32(p + kOffDurations + 4 * static_cast<size_t>(i));
    return r;
}

std::string RecordName(const TWaveRecord& record)
{
    const char* b = record.Name.data();
    // A name field without a NUL yields all 30 bytes.
    const char* e = std::find(b, b + kRecordNameSize, '\0');
    return std::string(b, e);
}

void SetRecordName(TWaveRecord& record, std::string_view legacyName)
{
    const size_t nul = legacyName.find('\0');
    if (nul != std::string_view::npos)
        legacyName = legacyName.substr(0, nul);
    // At most 29 bytes are kept, so the last byte stays NUL after the fill. For example, a 40-byte
    // name keeps only its first 29 bytes.
    const size_t n = std::min(legacyName.size(), kRecordNameMaxLength);
    // The field is zeroed first, so the tail of a longer earlier name does not survive.
    record.Name.fill('\0');
    std::memcpy(record.Name.data(), legacyName.data(), n);
}

TWaveRecord MakeCaptureRecord(std::span<const int32_t> durations, const TCaptureDate& date,
                              const TCaptureTime& time)
{
    TWaveRecord r;
    r.Kind = 1;
    SetRecordName(r, kNewCaptureName);
    r.CaptureDate = date;
    r.CaptureTime = time;
    // Durations past 1024 are dropped; for example, 1500 values give a LevelCount of 1024.
    const size_t n = std::min(durations.size(), static_cast<size_t>(kMaxLevels));
    r.LevelCount = static_cast<int32_t>(n);
    std::copy_n(durations.begin(), n, r.Durations.begin());
    return r;
}

int32_t CaptureDuration(const TWaveRecord& record)
{
    // Summed with wrap-around like the 32-bit Windows version; a real capture is far
    // below the limit (1024 levels of at most a few seconds).
    uint32_t sum = 0;
    // The count is limited to 0..1024, so a corrupt LevelCount cannot read outside Durations, and
    // a negative count sums nothing.
    const int32_t n = ValidLevelCount(record);
    for (int32_t i = 0; i < n; ++i)
        sum += static_cast<uint32_t>(record.Durations[static_cast<size_t>(i)]);
    return static_cast<int32_t>(sum);
}

}  // namespace velmora
