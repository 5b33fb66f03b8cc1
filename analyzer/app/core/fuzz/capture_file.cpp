// Capture files from anywhere: a refused file yields no record; an accepted
// one has a valid count and no bit 31 on its levels, and writes back to a
// file that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/capture_file_name.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CaptureFileResult r = DecodeCaptureFile(std::span<const uint8_t>(data, size));
    if (r.Record.has_value() != (r.Error == CaptureFileError::None))
        std::abort();

    // File names from any name text stay one name in the folder.
    const std::string_view text(reinterpret_cast<const char*>(data), size > 80 ? 80 : size);
    const std::string part = SafeFileNamePart(text);
    if (part.find('/') != std::string::npos || part.find('\0') != std::string::npos)
        std::abort();

    if (!r.Record)
        return 0;
    const TWaveRecord& rec = *r.Record;
    if (!IsValidLevelCount(rec.LevelCount))
        std::abort();
    for (int32_t i = 0; i < rec.LevelCount; ++i) {
        if (rec.Durations[static_cast<size_t>(i)] < 0)
            std::abort();
    }
    const Bytes out = EncodeCaptureFile(rec);
    if (out.size() != kCaptureFileSize)
        std::abort();
    const CaptureFileResult again = DecodeCaptureFile(out);
    if (!again.Record || !(*again.Record == rec))
        std::abort();
    return 0;
}
