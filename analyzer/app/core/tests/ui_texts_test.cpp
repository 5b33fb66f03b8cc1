/*
 * Checks the interface text table and its accessors. A default UiTexts holds the built-in
 * Simplified Chinese texts, and every table entry has a unique key, sits in group order and
 * encodes to GBK. Mode names follow edited texts, and each banner encodes in the code page it was
 * written for.
 */
#include <gtest/gtest.h>

#include <set>

#include "analyzer/app/core/ui_texts.h"
#include "platform/bus/bus_reason.h"
#include "platform/encoding/text_codec.h"

namespace velmora {
namespace {

TEST(UiTexts, BuiltInValuesAreTheSimplifiedChineseTexts)
{
    const UiTexts t;
    EXPECT_EQ(t[UiText::sError], "错误");
    EXPECT_EQ(t[UiText::sMode], "模式：");
    EXPECT_EQ(t[UiText::sFormat], "格式：");
    EXPECT_EQ(t[UiText::sCustomCode], "客户码：");
    EXPECT_EQ(t[UiText::sKeyData], "键码：");
    EXPECT_EQ(t[UiText::sOriginalResult], "原始结果：");
    EXPECT_EQ(t[UiText::sCarrier], "载波: ");
    EXPECT_EQ(t[UiText::Invert], "波形翻转显示    ");
    EXPECT_EQ(t[UiText::JPG1], "当前波形窗存为JPEG图象");
    // The control a text is applied to can differ from its key: this entry's key is JPG1 but it
    // targets BMPS1.
    EXPECT_EQ(UiTextInfo(UiText::JPG1).control, "BMPS1");
    EXPECT_EQ(t[UiText::ToolButton10Hint], "开关");
    EXPECT_EQ(t.FontName, "隶书");
    EXPECT_EQ(t.FontSize, 9);
    EXPECT_EQ(t.HelpFile, "");
    // The banner is a UiTexts field rather than a table entry, so it has its own default.
    EXPECT_EQ(t.sBanner, Banner::Chinese);
}

TEST(UiTexts, TableHasEveryKeyOnceInItsGroupsOrder)
{
    std::set<std::string_view> keys;
    // One counter per UiTextGroup, indexed by the group's integer value, so the groups are taken
    // to be numbered 0 to 5.
    size_t count[6] = {};
    int lastGroup = 0;
    for (const UiTextEntry& e : kUiTextTable) {
        EXPECT_TRUE(keys.insert(e.key).second) << e.key;
        // Groups never decrease along the table, so each group's entries form one unbroken run.
        EXPECT_GE(static_cast<int>(e.group), lastGroup) << e.key;
        lastGroup = static_cast<int>(e.group);
        ++count[static_cast<int>(e.group)];
        // A UiText value is the entry's position in the table, so looking up the key must give
        // back that index.
        EXPECT_EQ(FindUiText(e.key), static_cast<UiText>(&e - kUiTextTable.data()));
        EXPECT_TRUE(IsValidUtf8(e.builtIn));
        EXPECT_TRUE(EncodeText(e.builtIn, CodePage::Gbk).ok()) << e.key;
    }
    EXPECT_EQ(count[0], 97u);  // captions
    EXPECT_EQ(count[1], 3u);   // caption-bar hints
    EXPECT_EQ(count[2], 18u);  // messages
    EXPECT_EQ(count[3], 4u);   // radio captions
    EXPECT_EQ(count[4], 12u);  // tool-bar hints
    EXPECT_EQ(count[5], kBusRefusalCount);  // the bus notice: its opening and a reason for each refusal
    EXPECT_EQ(kUiTextTable[static_cast<size_t>(kFirstBusNoticeText)].group, UiTextGroup::BusNotice);
    // sBanner names a UiTexts field, not a table key, so the lookup finds nothing.
    EXPECT_FALSE(FindUiText("sBanner"));
    EXPECT_FALSE(FindUiText("serror")) << "the table's own lookup is exact";
}

TEST(UiTexts, ModeNamesFollowTheTexts)
{
    UiTexts t;
    EXPECT_EQ(t.ModeName(0), "禁止");
    EXPECT_EQ(t.ModeName(5), "滚动");
    t[UiText::sMode5] = "Scroll";
    EXPECT_EQ(t.ModeName(5), "Scroll");
    // Indexes outside 0 to 5 give an empty view instead of reading a neighbouring text.
    EXPECT_EQ(t.ModeName(6), "");
    EXPECT_EQ(t.ModeName(-1), "");
}

TEST(UiTexts, BannersFitTheCodePagesTheyWereWrittenIn)
{
    EXPECT_EQ(BannerText(Banner::English), "Velmora, Version: 5.0");
    for (const Banner b : {Banner::Chinese, Banner::TraditionalChinese}) {
        EXPECT_EQ(BannerText(b).substr(0, 8), "Velmora ");
    }
    EXPECT_TRUE(EncodeText(BannerText(Banner::Chinese), CodePage::Gbk).ok());
    EXPECT_TRUE(EncodeText(BannerText(Banner::TraditionalChinese), CodePage::Big5).ok());
    UiTexts t;
    t.sBanner = Banner::English;
    EXPECT_EQ(t.BannerText(), "Velmora, Version: 5.0");
}

}  // namespace
}  // namespace velmora
