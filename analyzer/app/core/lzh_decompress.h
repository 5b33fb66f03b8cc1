// The "KemLZH1.00" container that other programs send captures in:
//   0   10  magic "KemLZH1.00" (no NUL)
//   10  4   decoded size, uint32 LE
//   14  ..  LZHUF stream: LZSS over a 4096-byte ring with adaptive Huffman
//           coded symbols, most significant bit of each byte first
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

using Bytes = std::vector<uint8_t>;

inline constexpr std::array<uint8_t, 10> kLzhMagic = {'K', 'e', 'm', 'L', 'Z', 'H', '1', '.', '0', '0'};
inline constexpr size_t kLzhHeaderSize = 14;

// A capture needs at most 4100 decoded bytes (two mask halves and 1024
// durations). Containers declaring more than this are refused before any
// decoding; the margin keeps senders of somewhat longer captures working
// (their first 1024 levels are used) without letting a container claim
// megabytes.
inline constexpr uint32_t kLzhMaxDecodedSize = 65536;

enum class TLzhStatus : uint8_t {
    Ok,
    BadMagic,         // includes containers shorter than the magic
    TruncatedHeader,  // the size field is not all there
    TooLarge,         // declared size above the limit
    TruncatedStream,  // decoding needed bits past the end of the stream
};

struct TLzhResult {
    TLzhStatus Status = TLzhStatus::BadMagic;
    // The decoded bytes: the declared size, or up to 59 more when the last
    // match of a malformed stream runs past it. Empty unless Status is Ok.
    Bytes Data;
};

// Decodes one container. Each call has its own tables and ring buffer.
TLzhResult LzhDecompress(std::span<const uint8_t> container, uint32_t maxDecodedSize = kLzhMaxDecodedSize);

}  // namespace velmora
