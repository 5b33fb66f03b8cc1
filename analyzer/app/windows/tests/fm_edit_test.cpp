/*
 * Tests TfmEdit, the name dialog: its fixed layout, a cap of 29 bytes on the GBK-encoded name
 * however the text arrives, byte-for-byte return of a name that is not edited, and which button
 * accepts or rejects. NameBytes gives the GBK bytes the dialog would store.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "analyzer/app/windows/fm_edit.h"
#include "platform/encoding/text_codec.h"

namespace velmora {
namespace {

// Encodes UTF-8 test text into GBK bytes, so expected values match what NameBytes returns.
std::string Gbk(const std::string& utf8) { return EncodeText(utf8, CodePage::Gbk).text; }

// Typed one character at a time, as a keyboard or input method delivers it.
void Type(QLineEdit* edit, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane takes two UTF-16 units and goes out as one event, so
        // it is never split.
        const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(edit, &press);
        i += n;
    }
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(FmEdit, Layout)
{
    TfmEdit edit;
    EXPECT_EQ(edit.windowTitle(), QString::fromUtf8("更改属性"));
    EXPECT_EQ(edit.size(), QSize(245, 95));
    EXPECT_EQ(edit.Label1->text(), QString::fromUtf8("名称："));
    EXPECT_EQ(edit.Label1->pos(), QPoint(8, 24));
    EXPECT_EQ(edit.Edit1->geometry(), QRect(48, 16, 185, 20));
    EXPECT_EQ(edit.BitBtn1->geometry(), QRect(32, 56, 75, 25));
    EXPECT_EQ(edit.BitBtn2->geometry(), QRect(136, 56, 75, 25));
}

TEST(FmEdit, EntryKeepsAtMost29LegacyBytesCutBetweenCharacters)
{
    const struct {
        const char* what;
        std::string typed;
        std::string kept;  // UTF-8
    } cases[] = {
        {"40 letters", Repeat("x", 40), Repeat("x", 29)},
        {"20 Chinese characters", Repeat("中", 20), Repeat("中", 14)},
        {"a letter and 20 Chinese", "a" + Repeat("中", 20), "a" + Repeat("中", 14)},
        {"a character GBK lacks", "PH\xF0\x9F\x98\x80ILIPS", "PHILIPS"},
    };
    // Each Chinese character takes two GBK bytes, so fourteen make 28 and a fifteenth would reach
    // 30; after a one-byte letter, fourteen still fit, making exactly 29.
    for (const auto& c : cases) {
        TfmEdit edit;
        edit.SetName(Gbk("PHILIPS"));
        // Cleared after SetName so the field holds only what is typed.
        edit.Edit1->clear();
        Type(edit.Edit1, QString::fromStdString(c.typed));
        EXPECT_EQ(edit.Edit1->text().toStdString(), c.kept) << c.what;
        EXPECT_EQ(edit.NameBytes(), Gbk(c.kept)) << c.what;
        EXPECT_LE(edit.NameBytes().size(), 29u) << c.what;
    }

    TfmEdit pasted;
    // Pasted text is cut to the same byte count as typed text.
    QApplication::clipboard()->setText(QString::fromStdString(Repeat("中", 20)));
    pasted.Edit1->paste();
    EXPECT_EQ(pasted.NameBytes(), Gbk(Repeat("中", 14)));
}

TEST(FmEdit, NameShownUnchangedComesBackByteForByte)
{
    TfmEdit edit;
    const std::string name = Gbk("遥控器");
    // Trailing zero bytes are dropped both from the shown text and from NameBytes.
    edit.SetName(name + std::string(5, '\0'));
    EXPECT_EQ(edit.Edit1->text(), QString::fromUtf8("遥控器"));
    EXPECT_EQ(edit.NameBytes(), name);

    // Bytes that are no GBK text are kept unless the user edits the name.
    const std::string broken = "AB\x81";
    edit.SetName(broken);
    EXPECT_EQ(edit.NameBytes(), broken);
    edit.Edit1->end(false);
    Type(edit.Edit1, "C");
    // Once edited, the name is re-encoded from the field's text.
    EXPECT_EQ(edit.NameBytes(), "ABC");
}

TEST(FmEdit, ButtonsCloseWithOkOrCancel)
{
    TfmEdit edit;
    edit.show();
    edit.BitBtn2->click();
    // BitBtn2, the right-hand button, accepts, and BitBtn1 rejects.
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    edit.show();
    edit.BitBtn1->click();
    EXPECT_EQ(edit.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace velmora
