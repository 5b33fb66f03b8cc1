/*
 * Tests the colour lists and the colours they drive in the main window. FillColorList fills a
 * combo with sixteen basic colours, and InstallColorSwatches draws each item as a swatch. The
 * tests paint items through the combo's delegate, or grab the closed box, and compare pixels. The
 * ColourWindow fixture writes ir.ini into a temporary folder before TfmMain is built. This lets
 * the tests check the window's start-up loading, its redraw of the waveform bitmap, the
 * application hint colour and the write-back at FormClose.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolTip>

#include "analyzer/app/core/settings.h"
#include "analyzer/app/windows/colour_combos.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "analyzer/app/windows/owner_drawn_combo.h"
#include "analyzer/app/windows/serial_link.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "fm_main_fakes.h"

namespace velmora {
namespace {

using test::FakeServices;

constexpr QRgb kPaper = 0xFF404040;  // what lies under an item before it is drawn

// Paints one list item through the combo's own delegate onto an image first filled with kPaper, so
// any pixel the delegate leaves untouched still reads kPaper; selected adds State_Selected so both
// looks can be compared.
QImage PaintListItem(const QComboBox& combo, int index, bool selected, QSize size = {96, 16})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    combo.itemDelegate()->paint(&painter, option, combo.model()->index(index, 0));
    return image;
}

// Every pixel of `area` has `colour`.
bool Filled(const QImage& image, const QRect& area, QColor colour)
{
    // QRect's bottom() and right() are inclusive, so QRect(2, 2, 92, 12) checks x from 2 to 93 and
    // y from 2 to 13.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != colour) return false;
    return true;
}

TEST(ColourCombos, EachItemIsASwatchShrunkByTwoWithoutText)
{
    QComboBox combo;
    FillColorList(combo);
    InstallColorSwatches(combo);
    ASSERT_EQ(combo.count(), 16);

    struct Case {
        int index;
        const char* name;
        QColor swatch;  // red in the low byte of the stored colour: shown as red, green, blue
    };
    const Case cases[] = {
        {0, "clBlack", QColor(0, 0, 0)},     {1, "clMaroon", QColor(128, 0, 0)}, {4, "clNavy", QColor(0, 0, 128)},
        {9, "clRed", QColor(255, 0, 0)},     {11, "clYellow", QColor(255, 255, 0)},
        {12, "clBlue", QColor(0, 0, 255)},   {15, "clWhite", QColor(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(combo.itemText(c.index), c.name);
        for (bool selected : {false, true}) {
            const QImage item = PaintListItem(combo, c.index, selected);
            // On a 96 by 16 item, QRect(2, 2, 92, 12) leaves exactly two pixels on each side, and
            // the swatch must fill it whether or not the item is selected.
            EXPECT_TRUE(Filled(item, QRect(2, 2, 92, 12), c.swatch)) << "selected " << selected;
            // The two-pixel margin is not the swatch's.
            for (const QPoint p : {QPoint(1, 1), QPoint(0, 8), QPoint(94, 8), QPoint(50, 14), QPoint(50, 0)})
                EXPECT_NE(item.pixelColor(p), c.swatch) << p.x() << "," << p.y();
        }
        // The colour reported for an item is the table entry at the same index, not a value read
        // back from the painted pixels.
        EXPECT_EQ(ColorOfItem(combo, c.index), kBasicColors[static_cast<size_t>(c.index)].color);
    }
    EXPECT_EQ(combo.itemDelegate()->sizeHint(QStyleOptionViewItem(), combo.model()->index(0, 0)).height(), 16);
    // An index below zero or past the sixteenth item gives no colour rather than a neighbour's.
    EXPECT_EQ(ColorOfItem(combo, -1), std::nullopt);
    EXPECT_EQ(ColorOfItem(combo, 16), std::nullopt);
}

TEST(ColourCombos, TheClosedBoxShowsTheSwatchOfItsItem)
{
    QComboBox combo;
    combo.resize(96, 20);
    FillColorList(combo);
    InstallColorSwatches(combo);
    for (const auto& [index, swatch] : {std::pair{9, QColor(255, 0, 0)}, std::pair{12, QColor(0, 0, 255)}}) {
        combo.setCurrentIndex(index);
        const QImage closed = combo.grab().toImage();
        // The field is shrunk by two on each side, as the list items are, so a caption drawn over
        // the swatch would show up as off-colour pixels.
        const QRect field = ClosedItemRect(combo).adjusted(2, 2, -2, -2);
        ASSERT_TRUE(field.isValid());
        EXPECT_TRUE(Filled(closed, field, swatch)) << "no text over the swatch of item " << index;
    }
}

class ColourWindow : public ::testing::Test {
protected:
    // Writes the settings file the window reads when it is constructed, so it must run before
    // TfmMain is built; WriteOnly replaces any previous contents.
    void WriteIni(const QByteArray& text)
    {
        QFile file(dir.path() + "/ir.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Ends in a slash because the window is given a prefix that file names are appended to, as
    // Folder() + "ir.ini" does below.
    std::string Folder() const { return dir.path().toStdString() + "/"; }

    QTemporaryDir dir;
    FakeServices services;
};

// TColor keeps red in its low byte, so clBlue's 0xFF0000 becomes QColor(0, 0, 255) here and can be
// compared with bitmap pixels.
QColor PixelColour(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

TEST_F(ColourWindow, TheDefaultsColourTheWaveformAndTheHints)
{
    TfmMain main(services, nullptr, Folder());
    const TWaveColors& colours = main.WaveView->Colors();
    EXPECT_EQ(colours.BGColor, 0xFFFFFFu);       // white
    EXPECT_EQ(colours.GridColor, 0x000080u);     // maroon
    EXPECT_EQ(colours.WaveColor, 0x0000FFu);     // red
    EXPECT_EQ(colours.FontColor, 0x000000u);     // black
    EXPECT_EQ(colours.RulerColor, 0x000080u);
    EXPECT_EQ(colours.ABColor, 0x000080u);
    EXPECT_EQ(colours.KeywordColor, 0x000000u);
    EXPECT_EQ(ApplicationHintColor(), 0x00FFFFu);  // yellow
    // (750, 334) is the point these tests read as background; it lies inside the area scanned in
    // AChosenColourRedrawsTheWaveform.
    EXPECT_EQ(main.WaveView->Bitmap().pixelColor(750, 334), QColor(255, 255, 255));
}

TEST_F(ColourWindow, AChosenColourRedrawsTheWaveform)
{
    TfmMain main(services, nullptr, Folder());
    const QPoint background(750, 334);
    ASSERT_EQ(main.WaveView->Bitmap().pixelColor(background), QColor(255, 255, 255));

    // Index 12 stores blue in the high byte, 0xFF0000, and the bitmap is repainted at once.
    main.cmbBGColor->setCurrentIndex(12);  // clBlue
    EXPECT_EQ(main.WaveView->Colors().BGColor, 0xFF0000u);
    EXPECT_EQ(main.WaveView->Bitmap().pixelColor(background), QColor(0, 0, 255));

    struct Case {
        QComboBox* combo;
        TColor TWaveColors::*role;
    };
    const Case cases[] = {
        {main.cmbGridColor, &TWaveColors::GridColor},   {main.cmbWaveColor, &TWaveColors::WaveColor},
        {main.cmbFontColor, &TWaveColors::FontColor},   {main.cmbRulerColor, &TWaveColors::RulerColor},
        {main.cmbABColor, &TWaveColors::ABColor},       {main.cmbKeywordColor, &TWaveColors::KeywordColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo->objectName().toStdString());
        // Fuchsia reads 0xFF00FF in either byte order, since its red and blue are equal.
        c.combo->setCurrentIndex(13);  // clFuchsia
        EXPECT_EQ(main.WaveView->Colors().*c.role, 0xFF00FFu);
    }
    // The ruler runs along the bottom of every lane: fuchsia pixels are drawn.
    bool fuchsia = false;
    // Both loops stop at the first fuchsia pixel found.
    for (int x = 0; x < 751 && !fuchsia; ++x)
        for (int y = 0; y < 335 && !fuchsia; ++y) fuchsia = main.WaveView->Bitmap().pixelColor(x, y) == QColor(255, 0, 255);
    EXPECT_TRUE(fuchsia);
}

TEST_F(ColourWindow, TheHintColourFollowsItsListAndNothingElse)
{
    TfmMain main(services, nullptr, Folder());
    // Aqua's stored 0xFFFF00 has blue and green set, which the tooltip palette shows as QColor(0,
    // 255, 255).
    main.cmbHintColor->setCurrentIndex(14);  // clAqua
    EXPECT_EQ(ApplicationHintColor(), 0xFFFF00u);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 255, 255));

    // A hint window shows it.
    QToolTip::showText(QPoint(100, 100), QStringLiteral("hint"), main.WaveView->Image1);
    // The tooltip is found as a visible top-level widget of Qt's QTipLabel class, since QToolTip
    // gives no pointer to it.
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    const QImage picture = tip->grab().toImage();
    // Sampled two pixels down from the top edge at mid-width, inside the tip's background.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 2), QColor(0, 255, 255));
    QToolTip::hideText();

    // Nothing selected: the colour stays; the waveform's colours do not move it.
    main.cmbHintColor->setCurrentIndex(-1);
    EXPECT_EQ(ApplicationHintColor(), 0xFFFF00u);
    main.cmbBGColor->setCurrentIndex(0);
    EXPECT_EQ(ApplicationHintColor(), 0xFFFF00u);
}

TEST_F(ColourWindow, StoredColoursApplyAtStart)
{
    struct Case {
        const char* name;
        QByteArray ini;
        TColor background;
        TColor hint;
        int boardMode;
    };
    // With no [System] section, the second case expects board mode 2; the failed third load also
    // drops its stored BGColor=12.
    const Case cases[] = {
        {"stored", "[Color]\nBGColor=12\nHintColor=13\n[System]\nBoardMode=3\n", 0xFF0000, 0xFF00FF, 3},
        // A list without selection draws its role's default colour.
        {"background out of range", "[Color]\nBGColor=40\nHintColor=6\n", 0xFFFFFF, 0x808000, 2},
        // A hint colour with no item is a failed load: every fallback, board mode 0.
        {"hint out of range", "[Color]\nBGColor=12\nHintColor=16\n[System]\nBoardMode=2\n", 0xFFFFFF, 0x00FFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        // A different hint colour is set before each start, so the expected value must come from
        // loading ir.ini and not from the case before.
        SetApplicationHintColor(0x123456);
        TfmMain main(services, nullptr, Folder());
        EXPECT_EQ(main.WaveView->Colors().BGColor, c.background);
        EXPECT_EQ(main.WaveView->Bitmap().pixelColor(750, 334), PixelColour(c.background));
        EXPECT_EQ(ApplicationHintColor(), c.hint);
        EXPECT_EQ(main.Serial->BoardModeTag(), c.boardMode);
        // Only the radio box whose index equals the board mode is ticked.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(main.MyRadioBoxes[static_cast<size_t>(i)]->Checked(), i == c.boardMode);
    }
}

// Every row of ir.ini reaches its control or lane and comes back out at close.
TEST_F(ColourWindow, EveryStoredSettingRoundTripsThroughTheWindow)
{
    const QByteArray ini = "[System]\ncmbLahguage=2\nCheckBox1=0\nCheckBox2=0\nCheckBox5=0\nMyCheckBox1=0\n"
                           "CheckBox6=0\nEdit4=1.5\nEdit2=0.9\nEdit7=150\nEdit8=250\nUserDefDecode=0\n"
                           "StdDecode=17\nAirDecode=1\nBoardMode=7\nPort=5\nSepTime=45\nInvert=1\n"
                           "[Color]\nBGColor=3\nGridColor=4\nWaveColor=5\nFontColor=6\nRulerColor=7\nABColor=8\n"
                           "KeywordColor=10\nHintColor=14\n"
                           "[Mode]\nch1=0\nch2=2\nch3=4\nch4=5\n[Average]\nch1=1\nch2=0\nch3=1\nch4=0\n";
    WriteIni(ini);
    // Read before the window starts, so the comparison at the end is against what was written,
    // parsed the same way.
    const SettingsValues stored = LoadSettingsFile(Folder() + "ir.ini").values;
    {
        TfmMain main(services, nullptr, Folder());
        EXPECT_EQ(main.cmbLanguage->currentIndex(), 2);
        for (TMyCheckBox* box : {main.CheckBox1, main.CheckBox2, main.CheckBox5, main.MyCheckBox1, main.CheckBox6})
            EXPECT_FALSE(box->Checked()) << box->objectName().toStdString();
        EXPECT_TRUE(main.Invert->Checked());
        EXPECT_EQ(main.Edit4->text(), "1.5");
        EXPECT_EQ(main.Edit2->text(), "0.9");
        EXPECT_EQ(main.Edit7->text(), "150");
        EXPECT_EQ(main.Edit8->text(), "250");
        EXPECT_EQ(main.StdDecodeCmb->currentIndex(), 17);
        EXPECT_EQ(main.AirDecodeCmb->currentIndex(), 1);
        // Port=5 selects the sixth entry, shown as COM6.
        EXPECT_EQ(main.cmbPort->currentText(), "COM6");
        EXPECT_EQ(main.Edit6->text(), "45");
        EXPECT_EQ(main.Serial->Timing().SepTimeUs, BoardTimingFromText("45").SepTimeUs);
        // Mode 7 names no box: none is ticked, and the Tag keeps it.
        EXPECT_EQ(main.Serial->BoardModeTag(), 7);
        for (TMyRadioBox* radio : main.MyRadioBoxes) EXPECT_FALSE(radio->Checked());
        const TWaveColors& c = main.WaveView->Colors();
        EXPECT_EQ(c.BGColor, kBasicColors[3].color);
        EXPECT_EQ(c.GridColor, kBasicColors[4].color);
        EXPECT_EQ(c.WaveColor, kBasicColors[5].color);
        EXPECT_EQ(c.FontColor, kBasicColors[6].color);
        EXPECT_EQ(c.RulerColor, kBasicColors[7].color);
        EXPECT_EQ(c.ABColor, kBasicColors[8].color);
        EXPECT_EQ(c.KeywordColor, kBasicColors[10].color);
        EXPECT_EQ(ApplicationHintColor(), kBasicColors[14].color);
        const int modes[4] = {0, 2, 4, 5};
        const bool averages[4] = {true, false, true, false};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(static_cast<int>(main.Channels[static_cast<size_t>(i)].SourceMode), modes[i]);
            EXPECT_EQ(main.Channels[static_cast<size_t>(i)].ShowAverage, averages[i]);
        }
        // FormClose writes the settings back; the window then goes out of scope before the file is
        // read again.
        ASSERT_TRUE(main.FormClose());
    }
    SettingsValues expected = stored;
    expected.cmbUserDefDecode = -1;  // no user formats: the list has nothing to select
    EXPECT_EQ(LoadSettingsFile(Folder() + "ir.ini").values, expected);
}

}  // namespace
}  // namespace velmora
