// The user-defined formats: a bare array of 184-byte records in the file
// "userdef", together with the check marks of the format list, which decide
// automatic decoding at once and reach a record's AutoDecode byte only when
// its item is clicked or a mark button is used.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/app/core/record_store.h"

namespace velmora {

inline constexpr size_t kUserDefRecordSize = 184;
inline constexpr int kUserDefAddLimit = 500;
inline constexpr const char* kUserDefFileName = "userdef";
inline constexpr const char* kUserDefFullText = "记录数量已超过500个,请先删除再添加。";
inline constexpr const char* kUserDefDeleteQuestion = "你确实要删除记录?";
// "未知" in the GBK code page: the name of a newly added format.
inline constexpr std::string_view kNewUserDefNameGbk = "\xCE\xB4\xD6\xAA";

using UserDefBytes = std::array<uint8_t, kUserDefRecordSize>;

class TUserDefStore {
public:
    TUserDefStore() : array_(kUserDefRecordSize, true) {}

    // A file that is not a whole number of records: the formats are the whole
    // records at its start; the bytes after them are kept and written back
    // after the last record, so a format added later stays aligned.
    StoreLoadStatus Load(const std::string& path);
    bool Save(const std::string& path, std::string* error = nullptr) const;
    void Assign(std::span<const uint8_t> bytes);
    Bytes Contents() const { return array_.Contents(); }

    int Count() const { return array_.Count(); }
    bool IsIndex(int i) const { return array_.IsIndex(i); }
    size_t TrailingSize() const { return array_.TrailingSize(); }
    // Precondition IsIndex(i). Edits through the mutable span change the store.
    std::span<const uint8_t, kUserDefRecordSize> At(int i) const;
    std::span<uint8_t, kUserDefRecordSize> At(int i);

    // Adding stops at 500 formats (a file with more is kept in full).
    bool IsFull() const { return Count() >= kUserDefAddLimit; }
    enum class AddResult { Added, Full };
    // Appends 184 zero bytes named `legacyName` (at most 47 bytes), unmarked.
    AddResult AddNewFormat(std::string_view legacyName = kNewUserDefNameGbk);

    // Removes format `index` and its mark; the marks after it move up with
    // their formats. False (nothing done) for an index outside the store.
    bool DeleteFormat(int index);
    // The selection after deleting at `index`: the same position, or -1 when
    // the last format was deleted.
    int SelectionAfterDelete(int index) const { return IsIndex(index) ? index : -1; }

    // Check marks of the list, one per format.
    bool Mark(int i) const { return IsIndex(i) && marks_[static_cast<size_t>(i)]; }
    // A mark changed from the keyboard: automatic decoding follows at once,
    // the record's AutoDecode does not.
    void SetMark(int i, bool on);
    // A click on item i stores its mark into the record's AutoDecode.
    void CommitMark(int i);
    // "mark all" / "clear all": every mark and every AutoDecode.
    void SetAllMarks(bool on);

private:
    TRecordArray array_;
    std::vector<bool> marks_;
};

}  // namespace velmora
