// A player that only records: every clip it is offered counts as started.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/devices/sound_player.h"

namespace velmora::test {

class FakeSoundPlayer : public ISoundPlayer {
public:
    bool PlayIfIdle(std::span<const uint8_t> wave) override
    {
        played.emplace_back(wave.begin(), wave.end());
        return true;
    }
    std::vector<std::vector<uint8_t>> played;
};

}  // namespace velmora::test
