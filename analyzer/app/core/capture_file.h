// Capture files (*.wir): the five bytes 57 00 04 00 00, then one TWaveRecord;
// 4417 bytes, no checksum. Readers skip the header without looking at it and
// ignore anything after the record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "analyzer/app/core/wave_record.h"
#include "platform/files/atomic_file.h"

namespace velmora {

inline constexpr size_t kCaptureHeaderSize = 5;
inline constexpr size_t kCaptureFileSize = kCaptureHeaderSize + kWaveRecordSize;
static_assert(kCaptureFileSize == 4417);
inline constexpr std::array<uint8_t, kCaptureHeaderSize> kCaptureFileHeader = {0x57, 0x00, 0x04, 0x00, 0x00};

inline constexpr const char* kCaptureSaveFailedText = "存盘失败！";

enum class CaptureFileError {
    None,
    Unreadable,     // missing or cannot be read
    TooShort,       // fewer than 4417 bytes
    BadLevelCount,  // LevelCount outside 0..1024
};

// Record is set exactly when Error is None; a refused file yields no record.
struct CaptureFileResult {
    std::optional<TWaveRecord> Record;
    CaptureFileError Error = CaptureFileError::None;
};

// A valid capture has bit 31 of each of its LevelCount durations cleared.
CaptureFileResult DecodeCaptureFile(std::span<const uint8_t> bytes);
CaptureFileResult ReadCaptureFile(const std::string& path);

// What the window tells the user about a refused file.
std::string CaptureFileErrorText(CaptureFileError error);

Bytes EncodeCaptureFile(const TWaveRecord& record);
// Creates or replaces `path` with the header and the record; on failure the
// window shows kCaptureSaveFailedText.
bool WriteCaptureFile(const std::string& path, const TWaveRecord& record, std::string* error = nullptr);

}  // namespace velmora
