/*
 * Checks that each of the eleven tool buttons shows its own 16 x 16 picture from the :/toolbar
 * resources, with no text, a tooltip and a 23 x 22 size, in all three languages of the language
 * file. It also checks that the sampling switch shows a different picture when on. Pictures are
 * compared as images in one pixel format, and as raw bytes to catch two buttons sharing one
 * picture.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "analyzer/app/windows/fm_main.h"
#include "fm_main_fakes.h"

namespace velmora {
namespace {

using test::FakeServices;

// Icon pixmaps and resource images may load in different formats; converting both to one format
// makes QImage equality compare the pixels.
QImage Comparable(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

QImage Picture(const QIcon& icon, QIcon::State state = QIcon::Off)
{
    return Comparable(icon.pixmap(QSize(16, 16), QIcon::Normal, state).toImage());
}

QImage Resource(const char* picture)
{
    return Comparable(QImage(QStringLiteral(":/toolbar/%1.png").arg(QString::fromLatin1(picture))));
}

bool HasOpaquePixels(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) return true;
    return false;
}

// Every tool button shows its own 16 x 16 picture and no text, whatever the
// language; the sampling switch lights its lamp while it is down.
TEST(ToolBarPictures, EveryButtonShowsItsPictureAndNoTextInEveryLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(VELMORA_SOURCE_DIR "/resources/language.ini", dir.path() + "/language.ini"));
    FakeServices services;
    TfmMain main(services, nullptr, dir.path().toStdString() + "/");

    const struct {
        QToolButton* button;
        const char* picture;
    } buttons[] = {
        {main.ToolButton11, "open"},         {main.ToolButton2, "save"},
        {main.ToolButton3, "zoom-in"},       {main.ToolButton4, "zoom-out"},
        {main.ToolButton5, "zoom-original"}, {main.tbNormal, "pointer"},
        {main.tbTest, "measure"},            {main.ToolButton7, "large-display"},
        {main.ToolButton12, "help"},         {main.ToolButton6, "about"},
        {main.ToolButton10, "sampling-off"},
    };
    int toolButtons = 0;
    for (QToolButton* b : main.ToolBar1->findChildren<QToolButton*>())
        if (!b->objectName().startsWith(QStringLiteral("qt_"))) ++toolButtons;  // not Qt's overflow arrow
    EXPECT_EQ(toolButtons, static_cast<int>(std::size(buttons))) << "a tool button without a row here";

    for (int language = 0; language < 3; ++language) {
        main.cmbLanguage->setCurrentIndex(language);
        // setCurrentIndex alone does not emit activated, and the window switches language on that
        // signal.
        emit main.cmbLanguage->activated(language);
        // This set starts empty for each language: pictures must differ between buttons, not
        // between languages.
        QSet<QByteArray> seen;
        for (const auto& b : buttons) {
            const QString name = b.button->objectName();
            SCOPED_TRACE(name.toStdString() + " in language " + std::to_string(language));
            EXPECT_TRUE(b.button->text().isEmpty()) << b.button->text().toStdString();
            EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_EQ(b.button->size(), QSize(23, 22));
            EXPECT_FALSE(b.button->toolTip().isEmpty());
            const QImage shown = Picture(b.button->icon());
            ASSERT_EQ(shown.size(), QSize(16, 16));
            EXPECT_TRUE(HasOpaquePixels(shown));
            EXPECT_EQ(shown, Resource(b.picture));
            const QByteArray bytes(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes());
            EXPECT_FALSE(seen.contains(bytes)) << "two buttons show the same picture";
            seen.insert(bytes);
        }
    }
    // The On state is what the switch shows while checked; it must be its own picture, not the Off
    // one.
    const QImage lit = Picture(main.ToolButton10->icon(), QIcon::On);
    EXPECT_EQ(lit, Resource("sampling-on"));
    EXPECT_NE(lit, Picture(main.ToolButton10->icon(), QIcon::Off));
}

}  // namespace
}  // namespace velmora
