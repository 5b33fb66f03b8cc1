/*
 * Builds the bytes the analyzer writes to the sampler board. Each command is a fixed three-byte
 * prefix followed by its operand, and 16-bit operands are stored little-endian.
 * BoardTimingCommands joins both timer commands into one buffer.
 */
#include "analyzer/app/core/board_commands.h"

#include "platform/encoding/le_bytes.h"

namespace velmora {

TTimerCommand CmdTimer16(uint16_t timer16)
{
    TTimerCommand command{0x55, 0x55, 0x0A};
    PutLeUint16(&command[3], timer16);
    return command;
}

TTimerCommand CmdTimer24(uint16_t timer24)
{
    TTimerCommand command{0x66, 0x66, 0x80};
    PutLeUint16(&command[3], timer24);
    return command;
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
    // Bytes 0..4 take the Timer16 command and bytes 5..9 the Timer24 command.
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
    // Only the low byte of the tag is sent: a tag of 258 sends mode byte 2.
    return CmdBoardMode(static_cast<uint8_t>(tag & 0xFF));
}

}  // namespace velmora
