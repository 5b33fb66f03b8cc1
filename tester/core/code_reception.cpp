/*
 * Receive decodes each data block, masks its custom code by format and records it as the last
 * code. It turns red every placed slot whose format, key and custom code all match. It reports a
 * pass when IsPass holds, then ignores blocks until one arrives more than kPassHoldMs after the
 * previous.
 */
#include "tester/core/code_reception.h"

#include "tester/core/text_field.h"

namespace velmora {

int32_t MaskCustomCode(const std::string& formatName, int32_t customCode)
{
    // Under an SAA3010 format, 0xFF becomes 0xDF (bit 5 cleared); a name holding both strings gets
    // both masks.
    if (formatName.find("SAA3010") != std::string::npos) customCode &= 0x000000DF;
    if (formatName.find("M3004") != std::string::npos) customCode &= 0x000000FD;
    return customCode;
}

bool IsPass(const IrTable& table, const KeyColours& red)
{
    bool any = false;
    // Unplaced slots neither block a pass nor count toward one, so a table with no placed key
    // never passes.
    for (int s = 0; s < kKeySlots; ++s) {
        if (!table[s].IsPlaced()) continue;
        if (!red[s]) return false;
        any = true;
    }
    return any;
}

CodeReception::Outcome CodeReception::Receive(std::span<const uint8_t> data, uint32_t now, const IrTable& table,
                                              KeyColours& red)
{
    Outcome out;
    if (passHold_) {
        // Unsigned subtraction stays right across the tick count wrapping: now 5 after passTick_
        // 0xFFFFFFF0 is 21 ms.
        if (static_cast<uint32_t>(now - passTick_) <= kPassHoldMs) {
            // Each ignored block restarts the window, so a key held down stays ignored.
            passTick_ = now;
            return out;
        }
        passHold_ = false;
    }
    std::optional<IrCode> code = ReadIrCodeMessage(data);
    if (!code) return out;
    code->customCode = MaskCustomCode(code->formatName, code->customCode);
    lastKeyCode_ = code->keyCode;
    lastCustomCode_ = code->customCode;
    lastFormat_ = code->formatName;
    out.ignored = false;

    for (int s = 0; s < kKeySlots; ++s) {
        const TIrInfo& info = table[s];
        // A code with an empty format name matches no slot.
        if (!info.IsPlaced() || lastFormat_.empty()) continue;
        if (FieldText(info.FormatName) == lastFormat_ && info.KeyCode == lastKeyCode_ &&
            info.CustomCode == lastCustomCode_) {
            red[s] = true;
            ++out.matches;
        }
    }
    // Red marks only accumulate here; clearing them is left to the caller after a pass.
    out.duplicate = out.matches >= 2;
    if (IsPass(table, red)) {
        out.passed = true;
        passHold_ = true;
        passTick_ = now;
    }
    out.code = std::move(code);
    return out;
}

bool CountPass(int32_t& count)
{
    count = static_cast<int32_t>(static_cast<uint32_t>(count) + 1u);
    return count % 10 == 0;
}

}  // namespace velmora
