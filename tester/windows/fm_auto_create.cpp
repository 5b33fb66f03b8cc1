/*
 * Builds a fixed-size modal dialog with two spin boxes for the rows and columns of a key grid. It
 * keeps no result of its own: the chosen numbers stay in UpDown1 and UpDown2 after the dialog is
 * accepted.
 */
#include "tester/windows/fm_auto_create.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/bus/bus_contract.h"
#include "tester/windows/tester_fonts.h"

namespace velmora {

TfmAutoCreate::TfmAutoCreate(QWidget* parent) : QDialog(parent)
{
    // Captioned as the main window: the tester's title on the bus.
    setWindowTitle(QString::fromUtf8(kTesterTitle));
    setFixedSize(254, 154);
    setFont(TesterFont(QStringLiteral("宋体"), 12));
    auto* rows = new QLabel(QStringLiteral("行数（1-50）："), this);
    rows->setGeometry(16, 18, 110, 20);
    UpDown1 = new QSpinBox(this);
    UpDown1->setGeometry(130, 16, 100, 22);
    // The spin box holds any typed or stepped value inside 1..50, so a value read back is always
    // in range.
    UpDown1->setRange(1, 50);
    // The defaults, 10 rows by 4 columns, make 40 keys.
    UpDown1->setValue(10);
    auto* columns = new QLabel(QStringLiteral("列数（1-10）："), this);
    columns->setGeometry(16, 50, 110, 20);
    UpDown2 = new QSpinBox(this);
    UpDown2->setGeometry(130, 48, 100, 22);
    UpDown2->setRange(1, 10);
    UpDown2->setValue(4);
    auto* note = new QLabel(QStringLiteral("注意：键数不能大于80个。"), this);
    note->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    note->setGeometry(16, 82, 220, 20);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setGeometry(40, 114, 75, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setGeometry(140, 114, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace velmora
