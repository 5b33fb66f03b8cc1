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

// The lines are compared as the legacy code page's bytes: a line of another
// byte length is plain even with as many characters, and a character is
// marked when any of its bytes changed. The failure text is the English
// window's, so that 错误 is no failure here.
TEST(ResultLines, LinesAreComparedAsTheirLegacyBytes)
{
    const std::string englishError = "Error";
    const struct { std::string before, now; bool special; std::string prefix, green; } cases[] = {
        {"NECX: AB", "NECX: 错误", false, "", ""},     // 8 characters each, 8 bytes against 10
        {"NECX: AB", "NECX: 错", true, "NECX:", "错"},  // 8 bytes each, 8 characters against 7
        {"NECX: 啊1", "NECX: 阿1", true, "NECX:", "阿"},  // B0 A1 against B0 A2: the second byte only
        {"名称: 红 01", "名称: 红 02", true, "名称:", "2"},   // a name of two-byte characters
        {"AB名: 1", "名AB: 1", false, "", ""},          // colon at the same byte, another name
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.before + " / " + k.now);
        const std::vector<std::string> lines = {k.before, k.now};
        EXPECT_EQ(MarkResultLine(lines, 1, englishError).Special, k.special);
        RecordingCanvas c;
        PaintResultLine(c, {0, 12, 300, 24}, lines, 1, englishError);
        const auto texts = c.Texts();
        ASSERT_FALSE(texts.empty());
        if (!k.special) {
            EXPECT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0]->text, k.now);
            continue;
        }
        EXPECT_EQ(texts[0]->text, k.prefix);
        std::string drawn, green;
        for (const TDrawOp* t : texts) {
            drawn += t->text;
            if (t->brush.Color == kChangedCharacter) green += t->text;
        }
        EXPECT_EQ(drawn, k.now);
        EXPECT_EQ(green, k.green);
    }
}

TEST(ResultLines, ClipboardTextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(ResultLinesForClipboard({"a: 1 ", "b: 2 "}), "a: 1 \r\nb: 2 \r\n");
    EXPECT_EQ(ResultLinesForClipboard({}), "");
}

}  // namespace
}  // namespace velmora
