#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>

#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/owner_drawn_combo.h"
#include "fm_main_fakes.h"
#include "painted_texts.h"

namespace velmora {
namespace {

using test::TextsPaintedBy;
using test::TPaintedText;
using test::FakeServices;

std::pair<int, int> XY(QPoint p) { return {p.x(), p.y()}; }

std::string Rgb(const QImage& image, QPoint at) { return image.pixelColor(at).name().toStdString(); }

// The format lists of the window as a user meets them: three formats of
// the user's own, the standard and air-conditioner lists as built in.
class FormatCombos : public ::testing::Test {
protected:
    FormatCombos()
    {
        for (const char* name : {"NECX", "SONYX", "RC6X"}) {
            main.FlatSpeedButton3->click();
            main.EditorEdits[8]->setText(QString::fromLatin1(name));
        }
        main.show();
        QApplication::processEvents();
    }
    ~FormatCombos() override
    {
        for (QComboBox* combo : {main.StdDecodeCmb, main.AirDecodeCmb, main.cmbUserDefDecode}) combo->hidePopup();
    }

    QTemporaryDir dir;
    FakeServices services;
    TfmMain main{services, nullptr, dir.path().toStdString() + "/"};
};

struct ComboCase {
    const char* name;
    QComboBox* TfmMain::*combo;
    int current;
    int firstNumber;    // the number painted before the first item's text
    QPoint textOffset;  // of the text from the item's top-left corner
};

// The user's formats are numbered from 0, as the editor's list shows them;
// the built-in lists from 1, as the format table counts them.
const ComboCase kCombos[] = {
    {"cmbUserDefDecode", &TfmMain::cmbUserDefDecode, 1, 0, {0, 0}},
    {"StdDecodeCmb", &TfmMain::StdDecodeCmb, 6, 1, {1, -1}},
    {"AirDecodeCmb", &TfmMain::AirDecodeCmb, 1, 1, {1, -1}},
};

QString ItemAsPainted(const QComboBox& combo, const ComboCase& c, int index)
{
    return QString::number(index + c.firstNumber) + QStringLiteral(": ") + combo.itemText(index);
}

TEST_F(FormatCombos, TheOpenListPaintsEachItemOverTheGradientWithItsNumber)
{
    for (const ComboCase& c : kCombos) {
        SCOPED_TRACE(c.name);
        QComboBox& combo = *(main.*c.combo);
        combo.setCurrentIndex(c.current);
        combo.showPopup();
        QAbstractItemView& view = *combo.view();
        QApplication::processEvents();
        const std::vector<TPaintedText> texts = TextsPaintedBy(*view.viewport());
        const QImage pixels = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage bitmap = main.FComboItemBitmap.convertToFormat(QImage::Format_RGB32);
        int shown = 0;
        for (int i = 0; i < combo.count(); ++i) {
            const QRect item = view.visualRect(combo.model()->index(i, 0));
            if (!view.viewport()->rect().contains(item)) continue;
            ++shown;
            ASSERT_EQ(item.height(), bitmap.height());
            const auto painted = std::find_if(texts.begin(), texts.end(), [&](const TPaintedText& t) {
                return item.contains(t.topLeft - c.textOffset);
            });
            ASSERT_NE(painted, texts.end()) << "item " << i;
            EXPECT_EQ(painted->text.toStdString(), ItemAsPainted(combo, c, i).toStdString());
            EXPECT_EQ(XY(painted->topLeft), XY(item.topLeft() + c.textOffset));
            EXPECT_EQ(painted->colour.name().toStdString(), "#ffffff");
            // The gradient, under the current (highlighted) item as well: red
            // at the top left, beyond the text as the bitmap has it.
            EXPECT_EQ(Rgb(pixels, item.topLeft()), "#ff0000");
            const int x = item.width() - 2;
            EXPECT_EQ(Rgb(pixels, {item.left() + x, item.top()}), Rgb(bitmap, {x, 0}));
            EXPECT_EQ(Rgb(pixels, {item.left() + x, item.bottom()}), Rgb(bitmap, {x, bitmap.height() - 1}));
        }
        EXPECT_GE(shown, std::min(combo.count(), 3));
        combo.hidePopup();
    }
    // What the issue saw: the combo and the editor's list agree.
    main.cmbUserDefDecode->showPopup();
    QApplication::processEvents();
    std::vector<std::string> painted;
    for (const TPaintedText& t : TextsPaintedBy(*main.cmbUserDefDecode->view()->viewport()))
        painted.push_back(t.text.toStdString());
    EXPECT_EQ(painted, (std::vector<std::string>{"0: NECX", "1: SONYX", "2: RC6X"}));
}

TEST_F(FormatCombos, TheClosedBoxShowsItsCurrentItemAsTheListDoes)
{
    for (const ComboCase& c : kCombos) {
        SCOPED_TRACE(c.name);
        QComboBox& combo = *(main.*c.combo);
        combo.setCurrentIndex(c.current);
        const QRect field = ClosedItemRect(combo);
        const std::vector<TPaintedText> texts = TextsPaintedBy(combo);
        ASSERT_EQ(texts.size(), 1u) << "only the item's text, not the plain one as well";
        EXPECT_EQ(texts[0].text.toStdString(), ItemAsPainted(combo, c, c.current).toStdString());
        EXPECT_EQ(XY(texts[0].topLeft), XY(field.topLeft() + c.textOffset));
        EXPECT_EQ(texts[0].colour.name().toStdString(), "#ffffff");

        // Pixel for pixel the current item of the open list, as far as the box reaches.
        const QImage closed = combo.grab().toImage().convertToFormat(QImage::Format_RGB32);
        combo.showPopup();
        QApplication::processEvents();
        QAbstractItemView& view = *combo.view();
        const QImage open = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect item = view.visualRect(combo.model()->index(c.current, 0));
        combo.hidePopup();
        const int height = std::min(field.height(), item.height());
        ASSERT_GT(height, 0);
        EXPECT_TRUE(closed.copy(field.left(), field.top(), field.width(), height) ==
                    open.copy(item.left(), item.top(), field.width(), height));
    }

    // Without a current item the box stays empty.
    main.cmbUserDefDecode->setCurrentIndex(-1);
    EXPECT_TRUE(TextsPaintedBy(*main.cmbUserDefDecode).empty());
}

}  // namespace
}  // namespace velmora
