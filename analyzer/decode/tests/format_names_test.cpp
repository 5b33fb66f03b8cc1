// The two format lists and the guard against a name entered twice.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analyzer/decode/format_names.h"

namespace velmora {
namespace {

// Collects every text and caption pair a fill reports, in call order.
struct NoticeLog {
    std::vector<std::pair<std::string, std::string>> shown;
    TNoticeFn Fn()
    {
        // The lambda captures this, so the log must outlive the returned function.
        return [this](const std::string& text, const std::string& caption) { shown.emplace_back(text, caption); };
    }
};

TEST(FormatNames, StandardListHoldsEveryEntryInTableOrder)
{
    NoticeLog log;
    // The list starts with a stray entry to show that a fill clears it first. Table entry 0 is
    // skipped, so list[k] matches IrFormats[k + 1].
    std::vector<std::string> list = {"left over"};
    FillStdFormatNames(list, log.Fn());
    ASSERT_EQ(list.size(), 88u);
    EXPECT_EQ(list.front(), "SAA3010 RC-5");
    EXPECT_EQ(list[6], "uPD6121G");
    EXPECT_EQ(list.back(), "Unknown-D5-01( 0Hz)");
    for (size_t k = 0; k < list.size(); ++k) EXPECT_EQ(list[k], IrFormats[k + 1].Name) << k;
    EXPECT_TRUE(log.shown.empty());

    FillStdFormatNames(list, log.Fn());
    EXPECT_EQ(list.size(), 88u) << "a second fill starts from an empty list";
    EXPECT_TRUE(log.shown.empty());
}

TEST(FormatNames, AirListHoldsBothEntries)
{
    NoticeLog log;
    std::vector<std::string> list;
    FillAirFormatNames(list, log.Fn());
    // A second fill of the same list still leaves two names, not four.
    FillAirFormatNames(list, log.Fn());
    EXPECT_EQ(list, (std::vector<std::string>{"388", "09NV"}));
    EXPECT_TRUE(log.shown.empty());
}

TEST(FormatNames, DuplicateIsReportedAndStillListed)
{
    std::vector<TIrFormat> table(4);
    table[0].Name = "388";
    table[1].Name = "09NV";
    table[2].Name = "388";
    table[3].Name = "09nv";  // the list search ignores case
    NoticeLog log;
    std::vector<std::string> list;
    FillFormatNames(table, list, log.Fn());
    EXPECT_EQ(list, (std::vector<std::string>{"388", "09NV", "388", "09nv"}));
    ASSERT_EQ(log.shown.size(), 2u);
    // Both the exact repeat "388" and "09nv", which differs only in case, raise a notice whose
    // text is the repeated name; every name is still added.
    EXPECT_EQ(log.shown[0], (std::pair<std::string, std::string>{"388", "提示"}));
    EXPECT_EQ(log.shown[1].first, "09nv");

    FillFormatNames(table, list, nullptr);  // no notice bound: the list is filled all the same
    // Four, not eight: this fill also clears the list before adding.
    EXPECT_EQ(list.size(), 4u);
}

TEST(FormatNames, NamelessEntryKeepsItsPlace)
{
    std::vector<TIrFormat> table(2);
    table[1].Name = "M50560";
    std::vector<std::string> list;
    // The unnamed first entry still occupies index 0, as an empty string.
    FillFormatNames(table, list, nullptr);
    EXPECT_EQ(list, (std::vector<std::string>{"", "M50560"}));
}

}  // namespace
}  // namespace velmora
