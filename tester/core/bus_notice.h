// What the tester says at start when its window cannot take its name on the
// message bus, in its own Chinese.
#pragma once

#include <string>
#include <string_view>

#include "platform/bus_reason.h"

namespace velmora {

// The notice's opening; the reason follows it.
inline constexpr const char* kCannotReceiveCodesText = "不能接收分析仪发来的键码：";

// The words for `kind`, with %1 for its path and %2 for its number; empty for kNone.
std::string_view BusRefusalWords(BusRefusal kind);

// kCannotReceiveCodesText and the reason in words, its path and number filled in.
std::string CannotReceiveCodesNotice(const BusReason& reason);

}  // namespace velmora
