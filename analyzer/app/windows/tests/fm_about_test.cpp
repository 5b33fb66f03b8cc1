/*
 * Checks the about box's click and pointer handling. TfmAbout opens the support mail or home-page
 * link through the fake services when the link strip is clicked, closes on a click anywhere else,
 * and shows a hand pointer only over that strip.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "analyzer/app/windows/fm_about.h"
#include "fm_main_fakes.h"

namespace velmora {
namespace {

using test::FakeServices;

TEST(AboutBox, ClicksOpenTheLinkRowsAndCloseElsewhere)
{
    struct Case {
        int x, y;
        AboutClick expected;
    };
    // Mail rows run from y 301 to 314 and home-page rows from 315 to 328, both for x 18 to 249;
    // the cases just outside those bounds close the box.
    const Case cases[] = {
        {18, 301, AboutClick::Mail},     {249, 314, AboutClick::Mail},   {18, 315, AboutClick::HomePage},
        {100, 328, AboutClick::HomePage}, {100, 329, AboutClick::Close}, {17, 310, AboutClick::Close},
        {250, 310, AboutClick::Close},   {100, 300, AboutClick::Close},
    };
    for (const Case& c : cases) {
        FakeServices services;
        TfmAbout about(services);
        about.show();
        // The (100, 300) case is sent with the right button, and it also closes the box.
        QTest::mouseClick(&about, c.x == 100 && c.y == 300 ? Qt::RightButton : Qt::LeftButton, {},
                          QPoint(c.x, c.y));
        switch (c.expected) {
        case AboutClick::Mail: EXPECT_EQ(services.opened, QStringList{SupportMailLink()}); break;
        case AboutClick::HomePage: EXPECT_EQ(services.opened, QStringList{HomePageLink()}); break;
        case AboutClick::Close: EXPECT_TRUE(services.opened.isEmpty()); break;
        }
        // A link click leaves the box shown; only Close hides it.
        EXPECT_EQ(about.isVisible(), c.expected != AboutClick::Close) << c.x << "," << c.y;
    }
    EXPECT_EQ(SupportMailLink(), QStringLiteral("mailto:" VELMORA_SUPPORT_MAIL));
}

TEST(AboutBox, HandPointerOverTheLinkStrip)
{
    FakeServices services;
    TfmAbout about(services);
    EXPECT_EQ(about.size(), QSize(kAboutWidth, kAboutHeight));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(about.Label1->pos(), QPoint(72, 56));
    EXPECT_GE(about.Label1->width(), 140);
    EXPECT_EQ(about.Label1->text(), QStringLiteral(VELMORA_COPYRIGHT));
    struct Case {
        int x, y;
        bool hand;
    };
    // The hand covers y 301 to 329 inclusive, one row past the last clickable home-page row.
    for (const Case c : {Case{18, 301, true}, Case{249, 329, true}, Case{17, 310, false}, Case{250, 310, false},
                         Case{100, 300, false}, Case{100, 330, false}}) {
        about.Image1MouseMove(c.x, c.y);
        EXPECT_EQ(about.cursor().shape(), c.hand ? Qt::PointingHandCursor : Qt::ArrowCursor) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace velmora
