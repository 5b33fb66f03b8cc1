// A random 184-byte record and a random capture through the user-defined
// format decoder. The record must survive its own encode unchanged, and the
// capture is read only within its level count and its buffer.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "analyzer/decode/userdef_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    if (size < kUserDefFormatSize + 8) return 0;
    const std::span<const uint8_t, kUserDefFormatSize> record(data, kUserDefFormatSize);
    const TUserDefFormat format = DecodeUserDefRecord(record);
    if (std::memcmp(EncodeUserDefRecord(format).data(), data, kUserDefFormatSize) != 0) __builtin_trap();
    data += kUserDefFormatSize;
    size -= kUserDefFormatSize;

    float factor;
    std::memcpy(&factor, data, sizeof factor);
    int32_t levelCount;
    std::memcpy(&levelCount, data + 4, sizeof levelCount);
    data += 8;
    size -= 8;

    // An exactly sized heap buffer, so ASan sees any read past it.
    std::vector<int32_t> levels(size / 4);
    if (!levels.empty()) std::memcpy(levels.data(), data, levels.size() * 4);
    if (levelCount > 1024 || levelCount < -1024) levelCount %= 2048;

    std::string result;
    std::vector<int32_t> widths;
    const bool ok = DecodeUserDefFormat(&format, levels, levelCount, factor, result, "ERR", widths);
    if (ok == (result == "ERR")) __builtin_trap();
    for (int32_t w : widths)
        if (w < 0 || w > 32) __builtin_trap();
    return 0;
}
