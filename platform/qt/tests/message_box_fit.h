// Whether a message box shows its whole text, for the texts-fit tests of both
// programs. Header-only.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QString>

namespace velmora::test {

// Empty when the box, shown on the screen, has room for all of its text in
// its label (wrapped as the label wraps it); else what is short.
inline QString MessageBoxTextCut(QMessageBox& box)
{
    box.show();
    QApplication::processEvents();
    QString cut;
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) {
        cut = QStringLiteral("the box has no text label");
    } else {
        const QRect room = label->contentsRect();
        const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | static_cast<int>(label->alignment());
        const QRect needed = QFontMetrics(label->font()).boundingRect(QRect(0, 0, room.width(), 100000), flags, box.text());
        if (needed.width() > room.width() || needed.height() > room.height())
            cut = QStringLiteral("needs %1 x %2, the label has %3 x %4")
                      .arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height());
        const QScreen* screen = box.screen();
        if (screen && (box.frameGeometry().width() > screen->availableGeometry().width() ||
                       box.frameGeometry().height() > screen->availableGeometry().height()))
            cut += QStringLiteral(" the box is larger than the screen");
    }
    box.hide();
    return cut;
}

}  // namespace velmora::test
