/*
 * Turns a copy-data container into durations. LzhDecompress inflates the container and FromLzh
 * carries its status over. UnmaskCopyDataCapture then reads the mask and XORs each duration with
 * it.
 */
#include "analyzer/app/core/copy_data_capture.h"

#include <algorithm>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {

TCopyDataStatus FromLzh(TLzhStatus s)
{
    switch (s) {
    case TLzhStatus::Ok: return TCopyDataStatus::Ok;
    case TLzhStatus::BadMagic: return TCopyDataStatus::BadMagic;
    case TLzhStatus::TruncatedHeader: return TCopyDataStatus::TruncatedHeader;
    case TLzhStatus::TooLarge: return TCopyDataStatus::TooLarge;
    case TLzhStatus::TruncatedStream: return TCopyDataStatus::TruncatedStream;
    }
    // Reached only for a status outside the listed ones.
    return TCopyDataStatus::BadMagic;
}

}  // namespace

bool UnmaskCopyDataCapture(std::span<const uint8_t> decoded, TCopyDataCapture& capture)
{
    const size_t s = decoded.size();
    if (s < 4) {
        return false;
    }
    TCopyDataCapture out;
    // The mask's low half leads the durations, its high half ends the data.
    out.Mask = GetLeUint16(&decoded[0]) | static_cast<uint32_t>(GetLeUint16(&decoded[s - 2])) << 16;
    const size_t n = s / 4 - 1;  // the durations end at 4N + 2 <= S - 2
    out.LevelsSent = static_cast<uint32_t>(n);
    // LevelsSent keeps N even when more than 1024 levels arrived and only the first 1024 are kept.
    const size_t kept = std::min(n, kCopyDataMaxLevels);
    out.Durations.reserve(kept);
    for (size_t i = 0; i < kept; ++i) {
        out.Durations.push_back(static_cast<int32_t>(GetLeUint32(&decoded[2 + 4 * i]) ^ out.Mask));
    }
    // capture is written only here, so input that is too short leaves it untouched.
    capture = std::move(out);
    return true;
}

TCopyDataResult DecodeCopyDataContainer(std::span<const uint8_t> container)
{
    TCopyDataResult result;
    const TLzhResult lzh = LzhDecompress(container);
    result.Status = FromLzh(lzh.Status);
    if (result.Status != TCopyDataStatus::Ok) {
        return result;
    }
    if (!UnmaskCopyDataCapture(lzh.Data, result.Capture)) {
        result.Status = TCopyDataStatus::TooShort;
    }
    return result;
}

}  // namespace velmora
