// The format names as the main window's two format lists show them: list
// item k names table entry k + 1.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ir_format.h"

namespace velmora {

// Shows a notice to the user (the windows bind it to a message box).
using TNoticeFn = std::function<void(const std::string& text, const std::string& caption)>;

inline constexpr const char* kFormatNameNoticeCaption = "提示";

// Clears `list` and adds the names of IrFormats entries 1..88 in order.
void FillStdFormatNames(std::vector<std::string>& list, const TNoticeFn& notice);
// Clears `list` and adds the names of AirFormats entries 1..2 in order.
void FillAirFormatNames(std::vector<std::string>& list, const TNoticeFn& notice);

// Both of the above over the given entries (entry 0 of a table not included).
// A name the list already holds is reported through `notice` (text = the
// name) and added all the same, so item numbers keep matching entries.
void FillFormatNames(std::span<const TIrFormat> entries, std::vector<std::string>& list,
                     const TNoticeFn& notice);

}  // namespace velmora
