// Label syntax and the segments laid over a capture's levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/decode/segment_labels.h"

namespace velmora {
namespace {

TEST(SplitLabel, SpanOverlineAndText)
{
    struct Case { const char* label; int32_t span; bool overline; const char* text; };
    const Case cases[] = {
        {"Lead code", 2, false, "Lead code"},
        {"&1Heat", 1, false, "Heat"},
        {"/D3", 2, true, "D3"},
        {"&4Repeat code", 4, false, "Repeat code"},
        {"&3/C0", 3, true, "C0"},
        {"&1", 1, false, ""},
        {"", 2, false, ""},
        // malformed: never a span below one level, never a read past the NUL
        {"&", 1, false, ""},
        {"&0Zero", 1, false, "Zero"},
        {"&/D3", 1, false, "D3"},
        {"&\x01x", 1, false, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TLabelParts p = SplitLabel(c.label);
        EXPECT_EQ(p.Span, c.span);
        EXPECT_EQ(p.Overline, c.overline);
        EXPECT_EQ(p.Text, c.text);
    }
    const TLabelParts none = SplitLabel(nullptr);
    EXPECT_EQ(none.Span, 2);
    EXPECT_TRUE(none.Text.empty());
}

std::vector<std::string> Texts(const std::vector<TLabelSegment>& segments)
{
    std::vector<std::string> out;
    for (const TLabelSegment& s : segments) out.emplace_back(s.Text);
    return out;
}

TEST(LayOutLabels, WrappingFormatLabelsEveryFrame)
{
    // M50560: lead, 8 bits, separation, 8 bits, stop: 19 labels over 38 levels.
    const auto segments = LayOutLabels(IrFormats[11], 76);
    ASSERT_EQ(segments.size(), 38u);
    EXPECT_EQ(segments[18].Text, "Stop bit");
    EXPECT_EQ(segments[18].StartLevel, 36);
    EXPECT_EQ(segments[19].Text, "Lead code");
    EXPECT_EQ(segments[19].StartLevel, 38);
    EXPECT_EQ(segments[37].Text, "Stop bit");
}

TEST(LayOutLabels, NonWrappingFormatLabelsTheFirstFrameOnly)
{
    const auto segments = LayOutLabels(IrFormats[10], 72);  // two Victor-C8D8 frames
    ASSERT_EQ(segments.size(), 18u);
    EXPECT_EQ(segments.back().Text, "Stop bit");
    EXPECT_EQ(segments.back().StartLevel, 34);
}

TEST(LayOutLabels, RepeatedFrameStartsAgainWithTheLead)
{
    const auto segments = LayOutLabels(IrFormats[36], 40);
    ASSERT_EQ(segments.size(), 20u);
    EXPECT_EQ(segments[17].Text, "Stop bit");
    EXPECT_EQ(segments[18].Text, "Lead code");
    EXPECT_EQ(segments[18].StartLevel, 36);
    EXPECT_EQ(segments[19].Text, "D5");
}

TEST(LayOutLabels, SpansFromTheLabels)
{
    // 6 keys: a one-level heat mark, six bits, a one-level stop mark.
    const auto keys = LayOutLabels(IrFormats[19], 28);
    EXPECT_EQ(Texts(keys), (std::vector<std::string>{"Heat", "D0", "D1", "D2", "D3", "D4", "D5", "Stop bit",
                                                     "Heat", "D0", "D1", "D2", "D3", "D4", "D5", "Stop bit"}));
    EXPECT_EQ(keys[0].Span, 1);
    EXPECT_EQ(keys[1].StartLevel, 1);
    EXPECT_EQ(keys[7].StartLevel, 13);
    EXPECT_EQ(keys[8].StartLevel, 14);

    // TC9012 ends with a four-level repeat code after the stop bit; /D0 carries the overline.
    const auto tc = LayOutLabels(IrFormats[6], 200);
    ASSERT_EQ(tc.size(), 35u);
    EXPECT_EQ(tc[25].Text, "D0");
    EXPECT_TRUE(tc[25].Overline);
    EXPECT_FALSE(tc[17].Overline);
    EXPECT_EQ(tc[34].Text, "Repeat code");
    EXPECT_EQ(tc[34].StartLevel, 68);
    EXPECT_EQ(tc[34].Span, 4);
}

TEST(LayOutLabels, CaptureEndCutsTheLastSegment)
{
    const auto tc = LayOutLabels(IrFormats[6], 70);
    ASSERT_EQ(tc.size(), 35u);
    EXPECT_EQ(tc.back().Span, 2);  // "&4Repeat code" at level 68 of 70
    const auto odd = LayOutLabels(IrFormats[11], 3);
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[1].Span, 1);
}

TEST(LayOutLabels, NoLabelsWithoutAFormatOrLevels)
{
    EXPECT_EQ(IrFormats[0].Name, nullptr);
    EXPECT_TRUE(LayOutLabels(IrFormats[0], 100).empty());
    EXPECT_TRUE(LayOutLabels(IrFormats[1], 100).empty());  // RC-5 has no labels
    EXPECT_TRUE(LayOutLabels(AirFormats[1], 100).empty());
    EXPECT_TRUE(LayOutLabels(IrFormats[11], 0).empty());
    EXPECT_TRUE(LayOutLabels(IrFormats[11], -5).empty());
}

TEST(LayOutLabels, MalformedLabelsStillAdvance)
{
    TIrFormat f;
    f.LabelCount = 3;
    f.LabelWrap = 1;
    f.Labels[0] = "&";
    f.Labels[1] = "&/X";
    f.Labels[2] = nullptr;
    const auto segments = LayOutLabels(f, 8);
    ASSERT_EQ(segments.size(), 6u);  // 1 + 1 + 2 levels per round
    EXPECT_EQ(segments[1].StartLevel, 1);
    EXPECT_EQ(segments[1].Text, "X");
    EXPECT_EQ(segments[2].StartLevel, 2);
    EXPECT_EQ(segments[3].StartLevel, 4);

    f.LabelCount = 200;  // more than a record holds: only its 60 entries count
    f.LabelWrap = 0;
    EXPECT_EQ(LayOutLabels(f, 1000).size(), 60u);
}

}  // namespace
}  // namespace velmora
