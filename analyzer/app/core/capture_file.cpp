/*
 * Reads and writes capture files. Decoding checks the file length and the level count, then clears
 * bit 31 of each counted duration. Encoding writes the fixed header and then the record into a
 * buffer of exactly the file size, and WriteCaptureFile passes that buffer to an atomic write.
 */
#include "analyzer/app/core/capture_file.h"

#include <algorithm>

namespace velmora {

CaptureFileResult DecodeCaptureFile(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kCaptureFileSize)
        return {std::nullopt, CaptureFileError::TooShort};
    TWaveRecord record =
        DecodeWaveRecord(bytes.subspan(kCaptureHeaderSize).first<kWaveRecordSize>());
    if (!IsValidLevelCount(record.LevelCount))
        return {std::nullopt, CaptureFileError::BadLevelCount};
    // Only the first LevelCount durations are masked, so 0x80000064 becomes 100; later entries
    // stay as they were read.
    for (int32_t i = 0; i < record.LevelCount; ++i) {
        auto& d = record.Durations[static_cast<size_t>(i)];
        d = static_cast<int32_t>(static_cast<uint32_t>(d) & 0x7FFFFFFFu);
    }
    return {std::move(record), CaptureFileError::None};
}

CaptureFileResult ReadCaptureFile(const std::string& path)
{
    const FileContents file = ReadWholeFile(path);
    // A file that cannot be read is reported before any length check.
    if (!file.Read())
        return {std::nullopt, CaptureFileError::Unreadable};
    return DecodeCaptureFile(file.bytes);
}

std::string CaptureFileErrorText(CaptureFileError error)
{
    switch (error) {
    case CaptureFileError::None:
        return {};
    case CaptureFileError::Unreadable:
        return "无法读取波形文件。";
    case CaptureFileError::TooShort:
        return "波形文件无效：文件长度不足4417字节。";
    case CaptureFileError::BadLevelCount:
        return "波形文件无效：电平数不在0到1024之间。";
    }
    // Reached only for a value outside the enum, and gives no text.
    return {};
}

Bytes EncodeCaptureFile(const TWaveRecord& record)
{
    // The header and the record together overwrite every one of the 4417 zeroed bytes.
    Bytes bytes(kCaptureFileSize);
    std::copy(kCaptureFileHeader.begin(), kCaptureFileHeader.end(), bytes.begin());
    EncodeWaveRecord(record, std::span<uint8_t, kWaveRecordSize>(bytes.data() + kCaptureHeaderSize, kWaveRecordSize));
    return bytes;
}

bool WriteCaptureFile(const std::string& path, const TWaveRecord& record, std::string* error)
{
    return WriteFileAtomically(path, EncodeCaptureFile(record), error);
}

}  // namespace velmora
