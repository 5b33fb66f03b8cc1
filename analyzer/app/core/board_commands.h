// Commands from the analyzer to the sampler board, as the bytes to write.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "analyzer/app/core/separation_time.h"

namespace velmora {

// The board's receiving mode (gbBoardMode.Tag, ir.ini key BoardMode).
enum TBoardMode : int32_t {
    bm38kLongRange = 0,
    bmNon38kShortRange = 1,
    bmNoCarrier = 2,
    bmCarrierTest = 3,
};

using TTimerCommand = std::array<uint8_t, 5>;
using TBoardModeCommand = std::array<uint8_t, 4>;
using TSelfTestCommand = std::array<uint8_t, 3>;

// 0x55 0x55 0x0A, the 16-bit timer value little-endian.
TTimerCommand CmdTimer16(uint16_t timer16);
// 0x66 0x66 0x80, the upper 16 bits of the 24-bit timer value little-endian.
TTimerCommand CmdTimer24(uint16_t timer24);
// 0x66 0x66 0x81, the mode byte.
TBoardModeCommand CmdBoardMode(uint8_t mode);
// 0x66 0x66 0x82.
TSelfTestCommand CmdSelfTest();

// SendBoardTiming: CmdTimer16 then CmdTimer24, ten bytes in one write.
std::array<uint8_t, 10> BoardTimingCommands(const TBoardTiming& timing);

// SetBoardMode's send for a gbBoardMode.Tag: the low byte of the tag. A
// negative tag names no mode and gives nothing to send; 4 and above are sent
// as they are (no radio box is checked for them).
std::optional<TBoardModeCommand> BoardModeCommandForTag(int32_t tag);

}  // namespace velmora
