/*
 * Builds the fixed-size key editor: five labelled line edits stacked 27 pixels apart, of which
 * only the first two, the names, can be typed into. ShowCode fills the three read-only code
 * fields, and each showing puts the focus on the display name.
 */
#include "tester/windows/fm_ir_info.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tester/windows/tester_fonts.h"

namespace velmora {

TfmIrInfo::TfmIrInfo(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("编辑按键"));
    setFixedSize(267, 207);
    setFont(TesterFont(QStringLiteral("宋体"), 12));
    const QString labels[] = {QStringLiteral("显示名称："), QStringLiteral("详细名称："), QStringLiteral("格    式："),
                              QStringLiteral("客户码："), QStringLiteral("键    码：")};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(labels[i], this);
        // Row i's label sits 2 pixels below its edit. For i = 4 the edit spans y 120 to 141, which
        // is above Label6 at 146.
        label->setGeometry(12, 14 + 27 * i, 70, 20);
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setGeometry(84, 12 + 27 * i, 170, 21);
        (*edits[i])->setReadOnly(i >= 2);
    }
    Label6 = new QLabel(QStringLiteral("请按遥控器对应的按键"), this);
    Label6->setFont(TesterFont(QStringLiteral("宋体"), 16, true));
    Label6->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    Label6->setGeometry(12, 146, 243, 20);
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn1->setGeometry(40, 174, 80, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn2->setGeometry(148, 174, 80, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// All three fields are replaced on each call, so the fields show the most recent code.
void TfmIrInfo::ShowCode(const QString& format, const QString& customCode, const QString& keyCode)
{
    Edit3->setText(format);
    Edit4->setText(customCode);
    Edit5->setText(keyCode);
}

void TfmIrInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set after the base showEvent on every showing, so typing goes straight into the display
    // name.
    Edit1->setFocus();
}

}  // namespace velmora
