#include "fm_show.h"

#include <QScreen>

namespace velmora {

namespace {

QLineEdit* LargeBox(QWidget* parent, int y)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setGeometry(8, y, 745, 74);
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setBold(true);
    font.setPixelSize(53);
    box->setFont(font);
    return box;
}

}  // namespace

TfmShow::TfmShow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fmShow"));
    // The caption is empty; Qt puts the program's name on a window whose title
    // is empty, so the title bar is given a blank instead.
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(kClientWidth, kClientHeight);
    Edit2 = LargeBox(this, 8);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit1 = LargeBox(this, 88);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    move(kLeft, y());
}

void TfmShow::SetFormatName(const std::string& utf8) { Edit2->setText(QString::fromStdString(utf8)); }

void TfmShow::SetResult(const std::string& utf8) { Edit1->setText(QString::fromStdString(utf8)); }

void TfmShow::FormShow()
{
    const QScreen* s = screen();
    if (!s) return;
    // The window's height includes its frame once the window manager gave it one.
    const int height = qMax(frameGeometry().height(), this->height());
    // The frame is known only once shown, so the first showing places the
    // frame's left edge again.
    const int left = shown_ ? frameGeometry().x() : kLeft;
    shown_ = true;
    move(left, s->geometry().height() - height - kBottomGap);
}

void TfmShow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

}  // namespace velmora
