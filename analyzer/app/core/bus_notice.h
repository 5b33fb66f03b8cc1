// What the analyzer says at start when its window cannot take its name on the
// message bus: the notice's opening and the reason, in the current language,
// then what else stops working and what the user can do about it.
#pragma once

#include <string>

#include "analyzer/app/core/ui_texts.h"
#include "platform/bus/bus_reason.h"

namespace velmora {

// The text that words `kind` (sBusAnotherInstance for kAnotherInstance, ...);
// the opening sCanNotReceiveCaptures for kNone.
UiText BusRefusalText(BusRefusal kind);

// The lines after the reason, in the window's language (its banner's): that
// no code reaches the tester either, where the refusal shuts the whole bus,
// and the remedy, naming the bus folder `busFolder`.
std::string BusNoticeAdvice(Banner language, const BusReason& reason, const std::string& busFolder);

// sCanNotReceiveCaptures followed by the reason's words with its path and
// number filled in, and the advice on lines of their own.
std::string CannotReceiveCapturesNotice(const UiTexts& texts, const BusReason& reason, const std::string& busFolder);

}  // namespace velmora
