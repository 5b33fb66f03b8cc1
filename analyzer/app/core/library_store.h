// The library: captures the user keeps under a name, in the order added, no
// limit.
#pragma once

#include <string>
#include <string_view>

#include "analyzer/app/core/channel.h"
#include "analyzer/app/core/record_store.h"

namespace velmora {

inline constexpr const char* kLibraryFileName = "lib";

class TLibraryStore : public TWaveStore {
public:
    void AddToLibrary(const TWaveRecord& record);

    // Lane menu "add to library": the lane's trimmed FormatName becomes the
    // name of the lane's own Raw record (cut to 29 bytes; empty without a
    // match), and that record is added.
    void AddLaneToLibrary(TChannel& lane);

    // Later records move down one place; false (nothing done) for an index
    // outside the store.
    bool DeleteLibraryRecord(int index);

    // The first 29 bytes of `legacyName` become the record's name, the rest of
    // the field zero; false for an index outside the store.
    bool RenameLibraryRecord(int index, std::string_view legacyName);

    // The index in decimal, ": " and the record's name (legacy bytes).
    std::string LibraryLine(int i) const;
};

}  // namespace velmora
