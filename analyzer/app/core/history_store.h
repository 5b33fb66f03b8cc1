// The history: every capture from the board or from another program, oldest
// first, at most 500 once full (a store loaded with more keeps its count).
#pragma once

#include <string>

#include "analyzer/app/core/record_store.h"

namespace velmora {

inline constexpr int kHistoryLimit = 500;
inline constexpr const char* kHistoryFileName = "history";
// Asked before "delete all" of the history and of the library.
inline constexpr const char* kDeleteAllQuestion = "你确实要删除全部记录?";

class THistoryStore : public TWaveStore {
public:
    // Below 500 records the capture is appended; otherwise the oldest is
    // dropped, the rest move down and the capture takes the last place.
    void AddToHistory(const TWaveRecord& record);

    // "007: 03-03 14:05:09:07": index, month-day, hour:minute:second:hundredths.
    // Empty for an index outside the store.
    std::string HistoryLine(int i) const;
};

}  // namespace velmora
