// Store files from anywhere, then a run of store operations picked by the
// first bytes: the store keeps whole records only (the user formats keep
// their trailing bytes behind them) and no operation leaves its records.
#include <cstdint>
#include <cstdlib>

#include "analyzer/app/core/history_store.h"
#include "analyzer/app/core/library_store.h"
#include "analyzer/app/core/userdef_store.h"

using namespace velmora;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Loads the same bytes into the history and the library, then runs the op bytes. The low three
// bits of each op pick the operation, and the upper five give an index from -2 to 29, so indexes
// below zero and past the end are both tried. For example, 0x1A is op 2 (delete) at index 3 - 2 =
// 1.
void RunWaveStore(const uint8_t* ops, size_t nops, std::span<const uint8_t> file)
{
    THistoryStore history;
    TLibraryStore lib;
    history.Assign(file);
    lib.Assign(file);
    // Assign keeps whole records only: the count is the file size divided by the record size,
    // rounded down, so a partial record at the end is dropped.
    Check(history.Count() == static_cast<int>(file.size() / kWaveRecordSize));
    // Runs from -1 to Count(), one step past each end, where the lookups must yield nothing.
    for (int i = -1; i <= history.Count(); ++i) {
        const auto c = history.Capture(i);
        Check(!c || IsValidLevelCount(c->LevelCount));
        (void)history.HistoryLine(i);
        (void)lib.LibraryLine(i);
    }
    // Every add stores this one record, with a level count of 1.
    TWaveRecord r;
    r.LevelCount = 1;
    for (size_t k = 0; k < nops; ++k) {
        const int index = static_cast<int>(ops[k] >> 3) - 2;
        switch (ops[k] & 7) {
        case 0: history.AddToHistory(r); break;
        case 1: lib.AddToLibrary(r); break;
        case 2: lib.DeleteLibraryRecord(index); break;
        // The whole run of op bytes, whatever they hold, serves as the new name.
        case 3: lib.RenameLibraryRecord(index, std::string_view(reinterpret_cast<const char*>(ops), nops)); break;
        case 4: {
            TChannel lane;
            lane.FormatName.assign(reinterpret_cast<const char*>(ops), nops);
            lib.AddLaneToLibrary(lane);
            // The name field must end in a zero byte, however long the format name is.
            Check(lane.Raw.Name[kRecordNameSize - 1] == '\0');
            break;
        }
        case 5: history.Clear(); break;
        default: (void)lib.Capture(index); break;
        }
    }
    // After any mix of operations, each store's bytes must be exactly Count() whole records.
    Check(history.Contents().size() == static_cast<size_t>(history.Count()) * kWaveRecordSize);
    Check(lib.Contents().size() == static_cast<size_t>(lib.Count()) * kWaveRecordSize);
}

// Same op decoding as the wave stores. Bit 3 also gives the mark flag, and the low four bits give
// the field number of op 6.
void RunUserDefStore(const uint8_t* ops, size_t nops, std::span<const uint8_t> file)
{
    TUserDefStore store;
    store.Assign(file);
    // For example, a file of two records plus 5 bytes must report 5 trailing bytes.
    const size_t trailing = file.size() % kUserDefRecordSize;
    Check(store.TrailingSize() == trailing);
    for (size_t k = 0; k < nops; ++k) {
        const int index = static_cast<int>(ops[k] >> 3) - 2;
        switch (ops[k] & 7) {
        case 0: store.AddNewFormat(); break;
        case 1: store.AddNewFormat(std::string_view(reinterpret_cast<const char*>(ops), nops)); break;
        case 2: store.DeleteFormat(index); break;
        case 3: store.SetMark(index, (ops[k] & 8) != 0); break;
        case 4: store.CommitMark(index); break;
        case 5: store.SetAllMarks((ops[k] & 8) != 0); break;
        case 6: store.StoreEditedField(index, ops[k] & 15, std::string_view(reinterpret_cast<const char*>(ops), nops)); break;
        default: (void)store.SelectFormat(index); (void)store.SelectionAfterDelete(index); break;
        }
    }
    // Writing the contents out and loading them again must give the same count, with the trailing
    // bytes still counted in the size.
    const Bytes out = store.Contents();
    Check(out.size() == static_cast<size_t>(store.Count()) * kUserDefRecordSize + trailing);
    TUserDefStore again;
    again.Assign(out);
    Check(again.Count() == store.Count());
}

}  // namespace

// The first byte gives the number of op bytes (0 to 15), and its top bit picks the store. The op
// bytes follow it, and the rest is the store file. For example, 0x83 means 3 ops on the user
// formats.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t nops = data[0] % 16;
    if (size < 1 + nops)
        return 0;
    const uint8_t* ops = data + 1;
    const std::span<const uint8_t> file(data + 1 + nops, size - 1 - nops);
    if (data[0] & 0x80)
        RunUserDefStore(ops, nops, file);
    else
        RunWaveStore(ops, nops, file);
    return 0;
}
