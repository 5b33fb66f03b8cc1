/*
 * Builds the name a dragged lane is saved under and writes the lane there. DragSaveLane takes the
 * trimmed format name and the codes. DragSaveBaseName joins them to the folder. DragSaveFileName
 * then appends the first "_<n>.wir" that the given exists check reports free; PathExists is the
 * file-system version of that check.
 */
#include "analyzer/app/core/capture_file_name.h"

#include <cstdio>
#include <sys/stat.h>

#include "analyzer/app/core/capture_file.h"

namespace velmora {

namespace {
// Upper bound of the suffix search, so a folder full of taken names ends in nullopt instead of an
// endless loop.
constexpr int kMaxNameTries = 1000000;
}

bool PathExists(const std::string& path)
{
    // lstat does not follow links, so a link whose target is gone still counts as a taken name.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string SafeFileNamePart(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    return out;
}

std::string DragSaveBaseName(std::string_view folder, std::string_view formatName, int32_t customCode,
                             int32_t keyCode)
{
    std::string base(folder);
    if (!base.empty() && base.back() != '/')
        base += '/';
    base += SafeFileNamePart(formatName);
    char codes[32];
    // The casts to uint32 print negative codes in two's complement. Custom 0x1234 and key 5 give "
    // 00001234 05", and key -1 gives " FFFFFFFF". The longest text, 18 characters, fits the
    // buffer.
    std::snprintf(codes, sizeof codes, " %08X %02X", static_cast<uint32_t>(customCode),
                  static_cast<uint32_t>(keyCode));
    base += codes;
    return base;
}

std::optional<std::string> DragSaveFileName(std::string_view folder, std::string_view formatName,
                                            int32_t customCode, int32_t keyCode, const FileExistsFn& exists)
{
    const std::string base = DragSaveBaseName(folder, formatName, customCode, keyCode);
    for (int n = 0; n < kMaxNameTries; ++n) {
        std::string name = base + "_" + std::to_string(n) + ".wir";
        if (!exists(name))
            return name;
    }
    return std::nullopt;
}

bool DragSaveLane(std::string_view folder, const TChannel& lane, const FileExistsFn& exists,
                  std::string* savedPath, std::string* error)
{
    const auto name = DragSaveFileName(folder, TrimmedFormatName(lane), lane.CustomCode, lane.KeyCode, exists);
    if (!name) {
        if (error)
            *error = "no free file name";
        return false;
    }
    // savedPath is filled before the write, so it holds the name even when the write then fails.
    if (savedPath)
        *savedPath = *name;
    return WriteCaptureFile(*name, lane.Raw, error);
}

}  // namespace velmora
