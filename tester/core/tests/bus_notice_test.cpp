#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "tester/core/bus_notice.h"

namespace velmora {
namespace {

// Every reason the bus gives at start has the tester's Chinese words, naming
// what the reason names and nothing in English.
TEST(TesterBusNotice, EveryReasonIsWordedInChinese)
{
    for (size_t i = 1; i < kBusRefusalCount; ++i) {
        const auto kind = static_cast<BusRefusal>(i);
        const std::string_view words = BusRefusalWords(kind);
        SCOPED_TRACE(BusReasonText({kind, "<path>", 7}));
        EXPECT_FALSE(words.empty());
        EXPECT_EQ(words.find("%1") != std::string_view::npos, BusRefusalNamesPath(kind)) << words;
        EXPECT_EQ(words.find("%2") != std::string_view::npos, BusRefusalNamesNumber(kind)) << words;
        EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            << words;
    }
    EXPECT_EQ(CannotReceiveCodesNotice({BusRefusal::kFolderOfAnotherUser, "/tmp/velmora-bus-0", 65534}),
              "不能接收分析仪发来的键码：消息总线文件夹 /tmp/velmora-bus-0 属于另一个用户（用户号 65534）");
}

}  // namespace
}  // namespace velmora
