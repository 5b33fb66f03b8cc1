// What the analyzer says at start when its window cannot take its name on the
// message bus: the notice's opening and the reason, in the current language.
#pragma once

#include <string>

#include "analyzer/app/core/ui_texts.h"
#include "platform/bus_reason.h"

namespace velmora {

// The text that words `kind` (sBusAnotherInstance for kAnotherInstance, ...);
// the opening sCanNotReceiveCaptures for kNone.
UiText BusRefusalText(BusRefusal kind);

// sCanNotReceiveCaptures followed by the reason's words with its path and
// number filled in.
std::string CannotReceiveCapturesNotice(const UiTexts& texts, const BusReason& reason);

}  // namespace velmora
