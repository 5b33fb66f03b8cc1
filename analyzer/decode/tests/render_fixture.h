// Runs one output method on bytes set by hand, as the demodulation would have
// left them, and captures what it produced.
#pragma once

#include <cstring>
#include <vector>
#include <string>

#include "analyzer/decode/ir_decoder.h"

namespace velmora::test {

inline constexpr int32_t kUntouched = 0x5A5A5A5A;

struct Rendered {
    bool failed = false;
    int32_t custom = 0;
    int32_t key = 0;
    std::string text;
    bool terminated = false;  // a NUL lies within DecodeText
};

inline Rendered RenderBytes(TIrDecoder& d, int method, int bitCount, const std::vector<int>& bytes,
                            int32_t levelCount = 0)
{
    d.WorkFormat = TIrFormat{};
    d.WorkFormat.OutputMethod = static_cast<uint8_t>(method);
    d.WorkFormat.BitCount = static_cast<uint8_t>(bitCount);
    d.DecodedBytes.fill(0);
    size_t k = 0;
    for (int b : bytes)
        if (k < d.DecodedBytes.size()) d.DecodedBytes[k++] = static_cast<uint8_t>(b);
    d.DecodeLevelCount = levelCount;
    d.DecodeFailed = false;
    d.DecodedCustomCode = kUntouched;
    d.DecodedKeyData = kUntouched;
    d.DecodeText.fill('#');  // a text left unterminated would show as '#'
    d.RenderStdCode();

    Rendered r;
    r.failed = d.DecodeFailed;
    r.custom = d.DecodedCustomCode;
    r.key = d.DecodedKeyData;
    const size_t len = strnlen(d.DecodeText.data(), d.DecodeText.size());
    r.terminated = len < d.DecodeText.size();
    r.text.assign(d.DecodeText.data(), len);
    return r;
}

inline Rendered RenderBytes(int method, int bitCount, const std::vector<int>& bytes, int32_t levelCount = 0)
{
    TIrDecoder d;
    return RenderBytes(d, method, bitCount, bytes, levelCount);
}

}  // namespace velmora::test
