/*
 * Adds, deletes and renames library records, with no limit on their number, and formats a list
 * line per record.
 */
#include "analyzer/app/core/library_store.h"

namespace velmora {

void TLibraryStore::AddToLibrary(const TWaveRecord& record)
{
    array_.Append(EncodeWaveRecord(record));
}

void TLibraryStore::AddLaneToLibrary(TChannel& lane)
{
    // The name goes into the lane's own Raw record, so the lane keeps it after the add.
    SetRecordName(lane.Raw, TrimmedFormatName(lane));
    AddToLibrary(lane.Raw);
}

bool TLibraryStore::DeleteLibraryRecord(int index)
{
    return array_.RemoveAt(index);
}

bool TLibraryStore::RenameLibraryRecord(int index, std::string_view legacyName)
{
    // Record gives a decoded record rather than the stored bytes, so the new name reaches the
    // store only through the copy into the slot below.
    auto record = Record(index);
    if (!record)
        return false;
    SetRecordName(*record, legacyName);
    // Only the name field changes; the rest of the stored bytes stay as they are.
    const WaveRecordBytes bytes = EncodeWaveRecord(*record);
    auto slot = array_.At(index);
    std::copy(bytes.begin() + kOffName, bytes.begin() + kOffName + kRecordNameSize, slot.begin() + kOffName);
    return true;
}

std::string TLibraryStore::LibraryLine(int i) const
{
    const auto r = Record(i);
    if (!r)
        return {};
    return std::to_string(i) + ": " + RecordName(*r);
}

}  // namespace velmora
