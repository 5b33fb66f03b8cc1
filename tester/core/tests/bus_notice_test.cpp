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
}

// The line after the reason says what to do: close the other tester that has
// the name, or else put the bus folder right, naming the folder itself even
// where the reason names a socket in it or nothing.
TEST(TesterBusNotice, SaysWhatToDoNamingTheBusFolder)
{
    const std::string folder = "/tmp/velmora-bus-0";
    EXPECT_EQ(CannotReceiveCodesNotice({BusRefusal::kFolderOfAnotherUser, folder, 65534}, folder),
              "不能接收分析仪发来的键码：消息总线文件夹 /tmp/velmora-bus-0 属于另一个用户（用户号 65534）\n"
              "文件夹 /tmp/velmora-bus-0 必须是您自己的，权限为 0700：改好后重新启动 Tandrel。");
    EXPECT_EQ(CannotReceiveCodesNotice({BusRefusal::kAnotherInstance, folder + "/Tandrel"}, folder),
              "不能接收分析仪发来的键码：另一个程序已在 /tmp/velmora-bus-0/Tandrel 上接收消息\n"
              "另一个 Tandrel 正在接收键码：请关闭它，再重新启动这一个。");
    for (const BusRefusal kind : {BusRefusal::kSocketOfAnotherUser, BusRefusal::kCannotMakeSocket, BusRefusal::kBadTitle})
        EXPECT_EQ(BusNoticeAdvice({kind, "Tandrel", 7}, folder),
                  "文件夹 /tmp/velmora-bus-0 必须是您自己的，权限为 0700：改好后重新启动 Tandrel。");
}

}  // namespace
}  // namespace velmora
