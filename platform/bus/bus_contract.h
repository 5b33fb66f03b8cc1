// What the two programs agree on over the message bus: the titles they take
// there, and the code message the analyzer sends the tester for each decoded
// capture.
//
// The code message, 100 bytes:
//   0   4   key code, int32 LE
//   4   4   custom code, int32 LE
//   8  92   format name, NUL-terminated, zero-padded (at most 91 bytes)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora {

// The analyzer's window title, under which it takes captures on the bus.
inline constexpr const char* kAnalyzerTitle = "Velmora";
// The tester's window title, under which the analyzer finds it on the bus.
inline constexpr const char* kTesterTitle = "Tandrel";

inline constexpr size_t kIrCodeKeyOffset = 0;
inline constexpr size_t kIrCodeCustomOffset = 4;
inline constexpr size_t kIrCodeNameOffset = 8;
inline constexpr size_t kIrCodeNameField = 92;
inline constexpr size_t kIrCodeNameMax = kIrCodeNameField - 1;  // bytes before the NUL
inline constexpr size_t kIrCodeMessageSize = kIrCodeNameOffset + kIrCodeNameField;

static_assert(kIrCodeCustomOffset == kIrCodeKeyOffset + sizeof(int32_t));
static_assert(kIrCodeNameOffset == kIrCodeCustomOffset + sizeof(int32_t));
static_assert(kIrCodeMessageSize == 100);

using IrCodeMessage = std::array<uint8_t, kIrCodeMessageSize>;

struct IrCode {
    int32_t keyCode = 0;
    int32_t customCode = 0;
    std::string formatName;  // legacy code page bytes; the format tables hold ASCII

    bool operator==(const IrCode&) const = default;
};

// The message, zero-filled; the name ends at its first NUL or after 91 bytes.
IrCodeMessage EncodeIrCodeMessage(const IrCode& code);

// The code in a received data block; nullopt when it holds fewer than 8
// bytes. The name is read up to its first NUL, never past the 92-byte field
// nor past the data.
std::optional<IrCode> ReadIrCodeMessage(std::span<const uint8_t> data);

}  // namespace velmora
