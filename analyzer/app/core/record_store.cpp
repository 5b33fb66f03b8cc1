/*
 * Reads and writes record-store files whole and keeps their bytes in a TRecordArray, a flat buffer
 * of whole records plus, when asked, the leftover tail. TWaveStore loads a file through
 * ReadStoreFile and hands every byte to Assign, which splits the whole records from the tail. It
 * saves by passing Contents to WriteFileAtomically. Single records are decoded on demand from
 * fixed-size slices of the buffer.
 */
#include "analyzer/app/core/record_store.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace velmora {

StoreFile ReadStoreFile(const FileAt& from)
{
    FileContents file = ReadWholeFile(from, kMaxStoreFileSize);
    switch (file.outcome) {
    case ReadOutcome::Read:
        return {std::move(file.bytes), StoreLoadStatus::Loaded, {}};
    case ReadOutcome::Missing:
        return {{}, StoreLoadStatus::Missing, {}};
    case ReadOutcome::Unreadable:
        break;
    }
    // Reached for Unreadable and for any outcome outside the listed cases, so only this path
    // carries a reason and a problem; Loaded and Missing leave both empty.
    return {{}, StoreLoadStatus::Unreadable, std::move(file.reason), std::move(file.problem)};
}

bool WriteStoreFile(const FileAt& file, const Bytes& data, std::string* error)
{
    return WriteFileAtomically(file, data, error);
}

bool WriteStoreFile(const FileAt& file, const Bytes& data, FileProblem* problem)
{
    return WriteFileAtomically(file, data, problem);
}

void TRecordArray::Assign(std::span<const uint8_t> bytes)
{
    // Rounds down to a multiple of the record size: 250 bytes with size 100 give whole = 200, so
    // two records, and 50 tail bytes that are kept or dropped by keepTrailing_.
    const size_t whole = bytes.size() / size_ * size_;
    records_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(whole));
    if (keepTrailing_)
        trailing_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(whole), bytes.end());
    else
        trailing_.clear();
}

Bytes TRecordArray::Contents() const
{
    Bytes out;
    out.reserve(records_.size() + trailing_.size());
    out.insert(out.end(), records_.begin(), records_.end());
    out.insert(out.end(), trailing_.begin(), trailing_.end());
    return out;
}

std::span<const uint8_t> TRecordArray::At(int i) const
{
    assert(IsIndex(i));
    // Record i begins at byte size_ * i. The span points into records_, so it goes stale after any
    // Append, RemoveAt, Assign or Clear.
    return {records_.data() + size_ * static_cast<size_t>(i), size_};
}

std::span<uint8_t> TRecordArray::At(int i)
{
    assert(IsIndex(i));
    return {records_.data() + size_ * static_cast<size_t>(i), size_};
}

void TRecordArray::Append(std::span<const uint8_t> record)
{
    assert(record.size() == size_);
    records_.insert(records_.end(), record.begin(), record.end());
}

void TRecordArray::ShiftIn(std::span<const uint8_t> record)
{
    assert(record.size() == size_);
    if (records_.empty()) {
        Append(record);
        return;
    }
    // The source and destination overlap, which needs memmove: records 1..n-1 slide down over
    // record 0. The new record then fills the last slot, so the buffer size never changes.
    std::memmove(records_.data(), records_.data() + size_, records_.size() - size_);
    std::memcpy(records_.data() + records_.size() - size_, record.data(), size_);
}

bool TRecordArray::RemoveAt(int i)
{
    if (!IsIndex(i))
        return false;
    const auto first = records_.begin() + static_cast<std::ptrdiff_t>(size_ * static_cast<size_t>(i));
    // Erasing closes the gap, so every record after i moves down one index; the trailing bytes are
    // not touched.
    records_.erase(first, first + static_cast<std::ptrdiff_t>(size_));
    return true;
}

void TRecordArray::Clear()
{
    records_.clear();
    trailing_.clear();
}

StoreLoadStatus TWaveStore::Load(const std::string& path)
{
    StoreFile file = ReadStoreFile(path);
    // The contents are replaced even for Missing or Unreadable: Data is then empty, so the store
    // is emptied and the status says why.
    array_.Assign(file.Data);
    return file.Status;
}

bool TWaveStore::Save(const std::string& path, std::string* error) const
{
    return WriteStoreFile(path, array_.Contents(), error);
}

std::optional<TWaveRecord> TWaveStore::Record(int i) const
{
    if (!array_.IsIndex(i))
        return std::nullopt;
    // IsIndex meets At's precondition, and the fixed-size span matches because the constructor set
    // the record size to kWaveRecordSize.
    return DecodeWaveRecord(array_.At(i).first<kWaveRecordSize>());
}

std::optional<TWaveRecord> TWaveStore::Capture(int i) const
{
    auto record = Record(i);
    // A record that exists but has a bad level count becomes nullopt, like an index outside the
    // store.
    if (record && !IsValidLevelCount(record->LevelCount))
        return std::nullopt;
    return record;
}

}  // namespace velmora
