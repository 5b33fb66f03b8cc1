// What the tester says at start when its window cannot take its name on the
// message bus, in its own Chinese: why, and what the user can do about it.
#pragma once

#include <string>
#include <string_view>

#include "platform/bus/bus_reason.h"

namespace velmora {

// The notice's opening; the reason follows it.
inline constexpr const char* kCannotReceiveCodesText = "不能接收分析仪发来的键码：";

// The words for `kind`, with %1 for its path and %2 for its number; empty for kNone.
std::string_view BusRefusalWords(BusRefusal kind);

// The remedy on the line after the reason, naming the bus folder `busFolder`.
std::string BusNoticeAdvice(const BusReason& reason, const std::string& busFolder);

// kCannotReceiveCodesText and the reason in words, its path and number filled
// in, then the advice.
std::string CannotReceiveCodesNotice(const BusReason& reason, const std::string& busFolder);

}  // namespace velmora
