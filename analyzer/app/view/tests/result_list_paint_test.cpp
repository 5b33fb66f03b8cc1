#include <gtest/gtest.h>

#include "analyzer/app/view/result_list_paint.h"
#include "platform/tests/recording_canvas.h"

namespace velmora {
namespace {

using namespace velmora::test;

const std::string kError = "错误";

TEST(ResultLines, NewestLineMarksTheChangedCharacters)
{
    const std::vector<std::string> lines = {"uPD6121G: 00 FF 12 ED ", "uPD6121G: 00 FF 13 EC "};
    RecordingCanvas c;
    PaintResultLine(c, {0, 12, 300, 24}, lines, 1, kError);
    const auto texts = c.Texts();
    ASSERT_EQ(texts.size(), 1u + std::string(" 00 FF 13 EC ").size());
    EXPECT_EQ(texts[0]->text, "uPD6121G:");
    std::string green;
    int x = texts[0]->rect.Right;
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->rect.Left, x);
        x = texts[i]->rect.Right;
        if (texts[i]->brush.Color == kChangedCharacter) green += texts[i]->text;
        else EXPECT_EQ(texts[i]->brush.Color, 0xFFFFFFu);
    }
    EXPECT_EQ(green, "3C");

    RecordingCanvas first;
    PaintResultLine(first, {0, 0, 300, 12}, lines, 0, kError);
    ASSERT_EQ(first.Texts().size(), 1u);  // no longer the last line: plain
    EXPECT_EQ(first.Texts()[0]->text, lines[0]);
}

TEST(ResultLines, DrawnPlainlyWhenTheyDoNotReadAlike)
{
    const struct { std::vector<std::string> lines; } cases[] = {
        {{"uPD6121G: 00 FF 12 ED "}},                                // the first line of a list
        {{"uPD6121G: 00 FF 12 ED ", "uPD6121G: 00 FF 12 "}},         // another length
        {{"uPD6121G: 00 FF 12 ED ", "TC9012:   00 FF 12 ED "}},      // colon elsewhere
        {{"uPD6121G: 00 FF 12 ED ", "uPD6121X: 00 FF 12 ED "}},      // another name
        {{"Nokia: 错误 0000000000", "Nokia: 错误 0000000001"}},      // holds the failure text
    };
    for (const auto& k : cases) {
        const int last = static_cast<int>(k.lines.size()) - 1;
        EXPECT_FALSE(MarkResultLine(k.lines, last, kError).Special) << k.lines.back();
        RecordingCanvas c;
        PaintResultLine(c, {0, 0, 300, 12}, k.lines, last, kError);
        ASSERT_EQ(c.Texts().size(), 1u);
        EXPECT_EQ(c.Texts()[0]->text, k.lines.back());
        EXPECT_EQ(c.Ops[0].kind, TDrawOp::Kind::FillRect);
        EXPECT_EQ(c.Ops[0].brush.Color, 0xFFFFFFu);
    }
}

TEST(ResultLines, ClipboardTextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(ResultLinesForClipboard({"a: 1 ", "b: 2 "}), "a: 1 \r\nb: 2 \r\n");
    EXPECT_EQ(ResultLinesForClipboard({}), "");
}

}  // namespace
}  // namespace velmora
