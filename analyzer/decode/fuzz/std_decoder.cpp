// Random captures through every standard format with a random timing factor.
// Input: one mode byte (bit 0: 32-bit durations, else 16-bit), four bytes of
// the factor (a little-endian float), then the durations, little-endian, at
// most 1024 of them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analyzer/decode/ir_decoder.h"

namespace {

constexpr size_t kMaxLevels = 1024;

[[noreturn]] void Broken(const char* what, int format)
{
    std::fprintf(stderr, "format %d: %s\n", format, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    if (size < 5) return 0;
    const bool wide = (data[0] & 1) != 0;
    uint32_t factorBits = 0;
    for (int i = 0; i < 4; ++i) factorBits |= static_cast<uint32_t>(data[1 + i]) << (8 * i);
    float factor;
    std::memcpy(&factor, &factorBits, sizeof factor);
    data += 5;
    size -= 5;

    const size_t width = wide ? 4 : 2;
    std::vector<int32_t> levels;
    for (size_t at = 0; at + width <= size && levels.size() < kMaxLevels; at += width) {
        uint32_t v = 0;
        for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(data[at + i]) << (8 * i);
        levels.push_back(static_cast<int32_t>(v));
    }

    static TIrDecoder decoder;  // state carries over between calls, as in the program
    std::string result;
    for (int format = 1; format <= kStdFormatCount; ++format) {
        const bool ok = decoder.DecodeStdFormat(format, levels.data(), static_cast<int32_t>(levels.size()),
                                                result, factor);
        const void* nul = std::memchr(decoder.DecodeText.data(), '\0', decoder.DecodeText.size());
        if (!nul) Broken("DecodeText has no NUL within its 200 characters", format);
        if (ok) {
            if (decoder.DecodeFailed) Broken("success reported with DecodeFailed set", format);
            if (result != decoder.DecodeText.data()) Broken("result differs from DecodeText", format);
        } else if (result != kErrorPulse) {
            Broken("failure without the failure text", format);
        }
    }
    return 0;
}
