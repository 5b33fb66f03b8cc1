// The key-by-key test: each received code turns the keys taught that code
// red; when every placed key is red the remote passes, and codes that follow
// a pass within 300 ms (of the pass or of the last code so ignored) are
// ignored, so a held key does not start the next remote.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/bus/bus_contract.h"
#include "tester/core/ir_info.h"

namespace velmora {

constexpr uint32_t kPassHoldMs = 300;

// The test colour of every slot's panel: true = red (received).
using KeyColours = std::array<bool, kKeySlots>;

// The custom code as the tester compares it: formats holding "SAA3010" keep
// bits 0-4 and 6-7, those holding "M3004" bits 0 and 2-7.
int32_t MaskCustomCode(const std::string& formatName, int32_t customCode);

// At least one key placed and every placed key red.
bool IsPass(const IrTable& table, const KeyColours& red);

class CodeReception {
public:
    struct Outcome {
        bool ignored = true;         // held, or no code in the data
        std::optional<IrCode> code;  // the code as shown and matched (custom code masked)
        int matches = 0;
        bool duplicate = false;  // two or more keys matched
        bool passed = false;
    };

    // Handles one received data block at tick `now` (a wrapping millisecond
    // count). Matching keys turn red in `red`; on a pass the hold starts and
    // the caller counts, flashes and greys the keys.
    Outcome Receive(std::span<const uint8_t> data, uint32_t now, const IrTable& table, KeyColours& red);

    const std::string& LastFormat() const { return lastFormat_; }
    int32_t LastKeyCode() const { return lastKeyCode_; }
    int32_t LastCustomCode() const { return lastCustomCode_; }
    bool PassHold() const { return passHold_; }

private:
    std::string lastFormat_;
    int32_t lastKeyCode_ = 0;
    int32_t lastCustomCode_ = 0;
    bool passHold_ = false;
    uint32_t passTick_ = 0;
};

// The pass count: +1 per pass (wrapping like the 32-bit Windows version rather
// than overflowing); true when the new count is a multiple of 10, which is
// when it is saved.
bool CountPass(int32_t& count);

}  // namespace velmora
