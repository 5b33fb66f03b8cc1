// Whole-file reads and writes. A write goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old file, so a crash or a
// full disk never leaves a half-written file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

using Bytes = std::vector<uint8_t>;

// Reads the whole file; nullopt when it is missing or unreadable.
// Files larger than `maxBytes` are refused as unreadable.
std::optional<Bytes> ReadWholeFile(const std::string& path, size_t maxBytes = 64u << 20);

// Replaces `path` with `data`. On failure the old file is left as it was,
// the temporary file is removed and `error` (when given) says why.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size,
                         std::string* error = nullptr);
inline bool WriteFileAtomically(const std::string& path, const Bytes& data, std::string* error = nullptr)
{
    return WriteFileAtomically(path, data.data(), data.size(), error);
}

}  // namespace velmora
