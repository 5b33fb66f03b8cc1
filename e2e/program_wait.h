// How long a test waits for what a program guarantees (a line, a window on
// the bus or the screen, an exit). Generous: the sanitizer build on a machine
// whose every core is busy runs many times slower than usual, and a test that
// passes never waits it out, so only a real fault costs the time.
#pragma once

#include <chrono>

namespace velmora::test {

inline constexpr std::chrono::seconds kProgramWait{90};

}  // namespace velmora::test
