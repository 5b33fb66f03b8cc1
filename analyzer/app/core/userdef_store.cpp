/*
 * Keeps the user-defined formats as 184-byte records in a record array, with a vector of check
 * marks beside it, one per record. Assign rebuilds the marks from each record's AutoDecode byte.
 * Adding and deleting change both together, so their lengths stay equal.
 */
#include "analyzer/app/core/userdef_store.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {
// Field places within the 184-byte format record.
constexpr size_t kNameOffset = 32;
constexpr size_t kNameMaxLength = 47;
constexpr size_t kAutoDecodeOffset = 80;
}  // namespace

StoreLoadStatus TUserDefStore::Load(const std::string& path)
{
    StoreFile file = ReadStoreFile(path);
    // The bytes are taken whatever Status says; the status is only passed on to the caller.
    Assign(file.Data);
    return file.Status;
}

bool TUserDefStore::Save(const std::string& path, std::string* error) const
{
    return WriteStoreFile(path, array_.Contents(), error);
}

void TUserDefStore::Assign(std::span<const uint8_t> bytes)
{
    array_.Assign(bytes);
    // The marks are first resized to the record count, so the indexed loop below stays in range.
    marks_.assign(static_cast<size_t>(Count()), false);
    for (int i = 0; i < Count(); ++i)
        marks_[static_cast<size_t>(i)] = array_.At(i)[kAutoDecodeOffset] != 0;
}

std::span<const uint8_t, kUserDefRecordSize> TUserDefStore::At(int i) const
{
    return array_.At(i).first<kUserDefRecordSize>();
}

std::span<uint8_t, kUserDefRecordSize> TUserDefStore::At(int i)
{
    return array_.At(i).first<kUserDefRecordSize>();
}

TUserDefStore::AddResult TUserDefStore::AddNewFormat(std::string_view legacyName)
{
    if (IsFull())
        return AddResult::Full;
    UserDefBytes record{};
    const size_t nul = legacyName.find('\0');
    if (nul != std::string_view::npos)
        legacyName = legacyName.substr(0, nul);
    // At most 47 bytes are copied to offsets 32 to 78 of a zeroed record. The name therefore
    // always has a zero byte before the AutoDecode byte at offset 80.
    std::memcpy(record.data() + kNameOffset, legacyName.data(), std::min(legacyName.size(), kNameMaxLength));
    array_.Append(record);
    marks_.push_back(false);
    return AddResult::Added;
}

bool TUserDefStore::DeleteFormat(int index)
{
    if (!array_.RemoveAt(index))
        return false;
    // The mark is erased only after RemoveAt succeeded, so a bad index leaves the marks untouched.
    marks_.erase(marks_.begin() + index);
    return true;
}

void TUserDefStore::SetMark(int i, bool on)
{
    if (IsIndex(i))
        marks_[static_cast<size_t>(i)] = on;
}

void TUserDefStore::CommitMark(int i)
{
    if (IsIndex(i))
        array_.At(i)[kAutoDecodeOffset] = marks_[static_cast<size_t>(i)] ? 1 : 0;
}

void TUserDefStore::SetAllMarks(bool on)
{
    for (int i = 0; i < Count(); ++i) {
        // Unlike SetMark, this writes both the mark and the record's AutoDecode byte at once.
        marks_[static_cast<size_t>(i)] = on;
        array_.At(i)[kAutoDecodeOffset] = on ? 1 : 0;
    }
}

}  // namespace velmora
