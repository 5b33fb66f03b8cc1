// One capture as the analyzer holds it: up to 1024 level durations in
// microseconds with a name and the date and time of capture. The same 4412
// bytes are the unit of capture files, of the history and library stores and
// of the lanes, so the layout below is a file format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr size_t kWaveRecordSize = 4412;
inline constexpr int32_t kMaxLevels = 1024;
inline constexpr size_t kRecordNameSize = 30;  // at most 29 bytes and a NUL
inline constexpr size_t kRecordNameMaxLength = kRecordNameSize - 1;

// Byte offsets of the fields.
inline constexpr size_t kOffKind = 0;
inline constexpr size_t kOffFlag = 2;
inline constexpr size_t kOffReserved1 = 3;
inline constexpr size_t kReserved1Size = 5;
inline constexpr size_t kOffName = 8;
inline constexpr size_t kOffYear = 38;
inline constexpr size_t kOffDay = 42;
inline constexpr size_t kOffMonth = 43;
inline constexpr size_t kOffMinute = 44;
inline constexpr size_t kOffHour = 45;
inline constexpr size_t kOffHundredths = 46;
inline constexpr size_t kOffSecond = 47;
inline constexpr size_t kOffReserved2 = 48;
inline constexpr size_t kReserved2Size = 264;
inline constexpr size_t kOffLevelCount = 312;
inline constexpr size_t kOffDurations = 316;

static_assert(kOffReserved1 + kReserved1Size == kOffName);
static_assert(kOffName + kRecordNameSize == kOffYear);
static_assert(kOffSecond + 1 == kOffReserved2);
static_assert(kOffReserved2 + kReserved2Size == kOffLevelCount);
static_assert(kOffLevelCount + 4 == kOffDurations);
static_assert(kOffDurations + 4 * kMaxLevels == kWaveRecordSize);

inline constexpr const char* kNewCaptureName = "Unknow";

struct TCaptureDate {
    int32_t Year = 0;
    uint8_t Day = 0;
    uint8_t Month = 0;
    bool operator==(const TCaptureDate&) const = default;
};

struct TCaptureTime {
    uint8_t Minute = 0;
    uint8_t Hour = 0;
    uint8_t Hundredths = 0;
    uint8_t Second = 0;
    bool operator==(const TCaptureTime&) const = default;
};

// Reserved bytes are kept as read, so a record read from a file is written
// back byte for byte. LevelCount is kept as read too: callers that use the
// durations go through ValidLevelCount or check IsValidLevelCount first.
struct TWaveRecord {
    int16_t Kind = 0;
    uint8_t Flag = 0;
    std::array<uint8_t, kReserved1Size> Reserved1{};
    std::array<char, kRecordNameSize> Name{};  // legacy 8-bit bytes
    TCaptureDate CaptureDate;
    TCaptureTime CaptureTime;
    std::array<uint8_t, kReserved2Size> Reserved2{};
    int32_t LevelCount = 0;
    std::array<int32_t, kMaxLevels> Durations{};
    bool operator==(const TWaveRecord&) const = default;
};

using WaveRecordBytes = std::array<uint8_t, kWaveRecordSize>;

void EncodeWaveRecord(const TWaveRecord& record, std::span<uint8_t, kWaveRecordSize> out);
WaveRecordBytes EncodeWaveRecord(const TWaveRecord& record);
TWaveRecord DecodeWaveRecord(std::span<const uint8_t, kWaveRecordSize> in);

inline bool IsValidLevelCount(int32_t count) { return count >= 0 && count <= kMaxLevels; }
// LevelCount limited to 0..1024, so no loop over the durations can leave them.
inline int32_t ValidLevelCount(const TWaveRecord& r)
{
    return r.LevelCount < 0 ? 0 : (r.LevelCount > kMaxLevels ? kMaxLevels : r.LevelCount);
}

// The name bytes up to the NUL (at most 30 bytes when a foreign record has none).
std::string RecordName(const TWaveRecord& record);
// Stores the first 29 bytes of `legacyName` (up to an embedded NUL) and zeroes
// the rest of the field, so the field always ends in NUL.
void SetRecordName(TWaveRecord& record, std::string_view legacyName);

// A fresh capture: every byte zero, then Kind 1, Name "Unknow", the stamp and
// at most 1024 of the given durations.
TWaveRecord MakeCaptureRecord(std::span<const int32_t> durations, const TCaptureDate& date,
                              const TCaptureTime& time);

// Sum of the valid durations; the waveform view sizes its scroll range with it.
int32_t CaptureDuration(const TWaveRecord& record);

}  // namespace velmora
