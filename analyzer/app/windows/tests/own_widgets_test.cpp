/*
 * Tests the owner-drawn check box, radio box, group box and label. Clicks are driven through
 * QTest, and the widgets are rendered into an image whose pixels are compared with the frame, mark
 * and background colours. The click test is a template shared by both box types, whose OnClick
 * handler takes a TMyCheckBox*.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_group_box.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {
namespace {

QImage Render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    // The magenta fill lets a pixel the widget never paints fail the comparison instead of
    // matching by chance.
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

QRgb Rgb(TColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

template <class Box>
void ExpectClickInvertsThenNotifies()
{
    Box box(nullptr, "x");
    box.resize(96, 13);
    std::vector<bool> seen;
    box.OnClick = [&](TMyCheckBox* sender) {
        EXPECT_EQ(sender, &box);
        seen.push_back(sender->Checked());
    };
    // A check set by the program does not call OnClick.
    box.SetCheck(true);  // from the program: no handler
    EXPECT_TRUE(seen.empty());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(box.Checked());
    // ASSERT, so the later clicks are not judged after the first one has already failed.
    ASSERT_EQ(seen, std::vector<bool>{false});  // Checked already inverted when the handler runs
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // A right click neither inverts the check nor calls the handler.
    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(seen.size(), 2u);
}

TEST(OwnWidgets, ClickInvertsCheckedThenCallsOnClick)
{
    ExpectClickInvertsThenNotifies<TMyCheckBox>();
    ExpectClickInvertsThenNotifies<TMyRadioBox>();
}

TEST(OwnWidgets, CheckBoxBoxAndTickSitWhereTheAlignmentPutsThem)
{
    struct Case {
        TAlignment alignment;
        int boxLeft;
    };
    // The box spans 12 pixels, so in a 96-wide widget right justification puts its left edge at 96
    // - 12 = 84. The frame corners are at +0 and +11, the tick passes +5,8, and +1,1 is
    // background.
    for (const Case c : {Case{TAlignment::taLeftJustify, 0}, Case{TAlignment::taRightJustify, 84}}) {
        TMyCheckBox box(nullptr, "");
        box.resize(96, 13);
        box.SetAlignment(c.alignment);
        box.SetCheck(true);
        const QImage image = Render(box);
        EXPECT_EQ(image.pixel(c.boxLeft, 0), Rgb(kFrameBlue)) << c.boxLeft;
        EXPECT_EQ(image.pixel(c.boxLeft + 11, 11), Rgb(kFrameBlue)) << c.boxLeft;
        EXPECT_EQ(image.pixel(c.boxLeft + 5, 8), Rgb(kMarkGreen)) << c.boxLeft;
        EXPECT_EQ(image.pixel(c.boxLeft + 1, 1), Rgb(box.Color())) << c.boxLeft;
        box.SetCheck(false);
        EXPECT_EQ(Render(box).pixel(c.boxLeft + 5, 8), Rgb(box.Color())) << c.boxLeft;
    }
}

TEST(OwnWidgets, RadioBoxSquareAndCentre)
{
    TMyRadioBox radio(nullptr, "");
    // With a 13-pixel square at the right of a 113-wide widget, the left edge is 113 - 13 = 100
    // and the corners are at (100,0) and (112,12). The checked centre covers (104,4) and (108,8)
    // but not (103,6).
    radio.resize(113, 13);
    radio.SetAlignment(TAlignment::taRightJustify);
    radio.SetCheck(true);
    QImage image = Render(radio);
    EXPECT_EQ(image.pixel(100, 0), Rgb(kFrameBlue));
    EXPECT_EQ(image.pixel(112, 12), Rgb(kFrameBlue));
    EXPECT_EQ(image.pixel(104, 4), Rgb(kMarkGreen));
    EXPECT_EQ(image.pixel(108, 8), Rgb(kMarkGreen));
    EXPECT_EQ(image.pixel(103, 6), Rgb(radio.Color()));
    radio.SetCheck(false);
    image = Render(radio);
    EXPECT_EQ(image.pixel(106, 6), Rgb(radio.Color()));
}

TEST(OwnWidgets, GroupBoxFrameAndLabelShadowFollowTheirColours)
{
    TMyGroupBox group(nullptr, "");
    group.resize(120, 60);
    const QImage image = Render(group);
    // The left edge at mid-height and the bottom edge at mid-width are frame; the middle is
    // background.
    EXPECT_EQ(image.pixel(0, 30), Rgb(kFrameBlue));
    EXPECT_EQ(image.pixel(60, 59), Rgb(kFrameBlue));
    EXPECT_EQ(image.pixel(60, 30), Rgb(group.Color()));

    // A shadow colour change shows at once, without another caption change.
    TMyLabel label(nullptr, "WWWW");
    // 0x0000FF is expected to show as qRgb(255, 0, 0), so red sits in the low byte of a TColor.
    label.SetShadowColor(0x0000FF);
    const QImage red = Render(label);
    bool anyRed = false;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) anyRed |= red.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(anyRed);
}

}  // namespace
}  // namespace velmora
