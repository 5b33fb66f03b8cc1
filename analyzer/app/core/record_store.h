// Record stores: bare arrays of fixed-size records, no header, no count, as
// the history, library and user-format files hold them. The count is the size
// div the record size; record i starts at byte size * i.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analyzer/app/core/wave_record.h"
#include "platform/files/atomic_file.h"

namespace velmora {

enum class StoreLoadStatus {
    Loaded,
    Missing,     // no file: an empty store
    Unreadable,  // a file that cannot be read: an empty store as well
};

struct StoreFile {
    Bytes Data;
    StoreLoadStatus Status = StoreLoadStatus::Missing;
    std::string Reason;   // why an Unreadable file could not be read
    FileProblem Problem;  // the same in parts
};

// Stores are read whole; a file above 256 MiB counts as unreadable.
inline constexpr size_t kMaxStoreFileSize = 256u << 20;
StoreFile ReadStoreFile(const FileAt& file);
bool WriteStoreFile(const FileAt& file, const Bytes& data, std::string* error = nullptr);
bool WriteStoreFile(const FileAt& file, const Bytes& data, FileProblem* problem);

// Whole records and, when asked, the bytes after the last whole record, kept
// apart so that records added later stay aligned and the bytes reach the file
// again at the end.
class TRecordArray {
public:
    TRecordArray(size_t recordSize, bool keepTrailing) : size_(recordSize), keepTrailing_(keepTrailing) {}

    void Assign(std::span<const uint8_t> bytes);
    Bytes Contents() const;  // the records, then the kept trailing bytes

    size_t RecordSize() const { return size_; }
    int Count() const { return static_cast<int>(records_.size() / size_); }
    bool IsIndex(int i) const { return i >= 0 && i < Count(); }
    size_t TrailingSize() const { return trailing_.size(); }

    // Precondition IsIndex(i).
    std::span<const uint8_t> At(int i) const;
    std::span<uint8_t> At(int i);

    // `record` must be RecordSize() bytes.
    void Append(std::span<const uint8_t> record);
    // Drops record 0, moves the others down one place and writes `record`
    // over the last place; the count stays. Appends to an empty array.
    void ShiftIn(std::span<const uint8_t> record);
    bool RemoveAt(int i);
    void Clear();

private:
    size_t size_;
    bool keepTrailing_;
    Bytes records_;
    Bytes trailing_;
};

// A store of TWaveRecord (history, library). Trailing bytes of a file that is
// not a whole number of records are dropped on loading.
class TWaveStore {
public:
    TWaveStore() : array_(kWaveRecordSize, false) {}

    StoreLoadStatus Load(const std::string& path);
    bool Save(const std::string& path, std::string* error = nullptr) const;
    void Assign(std::span<const uint8_t> bytes) { array_.Assign(bytes); }
    Bytes Contents() const { return array_.Contents(); }

    int Count() const { return array_.Count(); }
    bool IsIndex(int i) const { return array_.IsIndex(i); }
    // The record as stored; nullopt for an index outside the store.
    std::optional<TWaveRecord> Record(int i) const;
    // The record for the lanes: nullopt also when its LevelCount lies outside
    // 0..1024, so a damaged store never reaches the lanes.
    std::optional<TWaveRecord> Capture(int i) const;
    void Clear() { array_.Clear(); }

protected:
    TRecordArray array_;
};

}  // namespace velmora
