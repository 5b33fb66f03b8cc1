// The file name a lane gets when it is dragged onto the file browser:
// "<format> <custom, 8 hex digits> <key, at least 2 hex digits>_<n>.wir" in
// the browser's folder, with the first n from 0 whose file does not exist.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analyzer/app/core/channel.h"

namespace velmora {

using FileExistsFn = std::function<bool(const std::string& path)>;

// Whether anything exists at `path` (a file, a folder, a dangling link).
bool PathExists(const std::string& path);

// Two built-in format names hold "/" ("MN6014A/W-C6D6", "M3004/6C LAB1"),
// which would make the name a path into a subfolder. "/" and NUL, the only
// bytes a Linux file name cannot hold, become "_"; everything else stays.
std::string SafeFileNamePart(std::string_view text);

// folder (with "/" added when missing) + format + " " + custom + " " + key.
std::string DragSaveBaseName(std::string_view folder, std::string_view formatName, int32_t customCode,
                             int32_t keyCode);

// The first free "<base>_<n>.wir"; nullopt when none of a million is free.
std::optional<std::string> DragSaveFileName(std::string_view folder, std::string_view formatName,
                                            int32_t customCode, int32_t keyCode, const FileExistsFn& exists);

// Drag-save of a lane: picks the name from the lane's trimmed FormatName,
// CustomCode and KeyCode and writes the lane's Raw record there. False (the
// window then shows kCaptureSaveFailedText) when no name is free or the write fails.
bool DragSaveLane(std::string_view folder, const TChannel& lane, const FileExistsFn& exists,
                  std::string* savedPath = nullptr, std::string* error = nullptr);

}  // namespace velmora
