#include "analyzer/app/core/board_commands.h"

namespace velmora {

TTimerCommand CmdTimer16(uint16_t timer16)
{
    return {0x55, 0x55, 0x0A, static_cast<uint8_t>(timer16 & 0xFF), static_cast<uint8_t>(timer16 >> 8)};
}

TTimerCommand CmdTimer24(uint16_t timer24)
{
    return {0x66, 0x66, 0x80, static_cast<uint8_t>(timer24 & 0xFF), static_cast<uint8_t>(timer24 >> 8)};
}

TBoardModeCommand CmdBoardMode(uint8_t mode)
{
    return {0x66, 0x66, 0x81, mode};
}

TSelfTestCommand CmdSelfTest()
{
    return {0x66, 0x66, 0x82};
}

std::array<uint8_t, 10> BoardTimingCommands(const TBoardTiming& timing)
{
    // Both timer values are at most 0xFFFF by construction.
    const TTimerCommand a = CmdTimer16(static_cast<uint16_t>(timing.BoardTimer16));
    const TTimerCommand b = CmdTimer24(static_cast<uint16_t>(timing.BoardTimer24));
    std::array<uint8_t, 10> out{};
    for (size_t i = 0; i < 5; ++i) {
        out[i] = a[i];
        out[5 + i] = b[i];
    }
    return out;
}

std::optional<TBoardModeCommand> BoardModeCommandForTag(int32_t tag)
{
    if (tag < 0) {
        return std::nullopt;
    }
    return CmdBoardMode(static_cast<uint8_t>(tag & 0xFF));
}

}  // namespace velmora
