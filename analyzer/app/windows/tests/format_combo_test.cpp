#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include "analyzer/app/view/gradient_fill.h"
#include "analyzer/app/windows/format_combo.h"

namespace velmora {
namespace {

QImage PaintItem(const TFormatItemDelegate& delegate, const QModelIndex& index, QStyle::State state)
{
    QImage image(120, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 16);
    option.state = state;
    delegate.paint(&painter, option, index);
    return image;
}

TEST(FormatCombo, ItemsShowTheGradientAndTheirNumberedNameInWhite)
{
    QComboBox combo;
    combo.addItems({"uPD6121G", "TC9012"});
    TFormatItemDelegate* delegate =
        InstallFormatItemDrawing(combo, GradientPixels(0x0000FF, 0x00FF00, 0x000000, 0x000000, 120, 16));
    EXPECT_EQ(combo.itemDelegate(), delegate);
    EXPECT_EQ(delegate->sizeHint(QStyleOptionViewItem(), combo.model()->index(0, 0)).height(), 16);

    const QImage plain = PaintItem(*delegate, combo.model()->index(1, 0), QStyle::State_None);
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(255, 0, 0));      // red at the top left
    const QColor topRight = plain.pixelColor(119, 0);          // green at the top right
    EXPECT_TRUE(topRight.green() > 240 && topRight.red() < 10 && topRight.blue() == 0);
    EXPECT_LT(plain.pixelColor(119, 15).red(), 4);             // black along the bottom
    int white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 120; ++x) white += plain.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 0) << "the text is white";

    // Selected items look the same.
    EXPECT_EQ(PaintItem(*delegate, combo.model()->index(1, 0), QStyle::State_Selected), plain);
    // The number is the item's: the second item differs from the first.
    EXPECT_NE(PaintItem(*delegate, combo.model()->index(0, 0), QStyle::State_None), plain);
}

}  // namespace
}  // namespace velmora
