// The spoken clips compiled into the program.
#pragma once

#include <span>
#include <string>

namespace velmora {

// The WAVE bytes of clip `name` ("S0" .. "SF", "SR"; matched without case),
// empty when there is none.
std::span<const uint8_t> ClipBytes(const std::string& name);

}  // namespace velmora
