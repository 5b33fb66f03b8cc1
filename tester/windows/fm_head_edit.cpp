/*
 * Builds the header editor's three line edits, each capped by its length in bytes of the legacy
 * code page rather than in characters. LimitLegacyBytes hooks that cap onto an edit, and the
 * constructor fits one to each edit by index, with the limits 49, 99 and 49.
 */
#include "tester/windows/fm_head_edit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/bus/bus_contract.h"
#include "tester/core/legacy_text.h"
#include "tester/windows/tester_fonts.h"

namespace velmora {

void LimitLegacyBytes(QLineEdit* edit, size_t maxBytes)
{
    // The edit is both sender and context, so the connection ends when the edit is destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxBytes](const QString& text) {
        const std::string utf8 = text.toStdString();
        // The text is converted once with no limit, and only a text that is too long is touched.
        if (Utf8ToLegacy(utf8, std::string::npos).size() <= maxBytes) return;
        // The text is cut to maxBytes in the legacy code page and turned back into UTF-8. setText
        // sends textChanged again, and a text that now fits returns at the check above.
        edit->setText(QString::fromStdString(LegacyToUtf8(Utf8ToLegacy(utf8, maxBytes))));
    });
}

TfmHeadEdit::TfmHeadEdit(QWidget* parent) : QDialog(parent)
{
    // Captioned as the main window: the tester's title on the bus.
    setWindowTitle(QString::fromUtf8(kTesterTitle));
    resize(288, 227);
    setFont(TesterFont(QStringLiteral("宋体"), 12));
    auto* grid = new QGridLayout(this);
    const QString labels[] = {QStringLiteral("编号："), QStringLiteral("品牌："), QStringLiteral("型号：")};
    // Kept in the same order as labels and edits: number, brand, model.
    const size_t limits[] = {49, 99, 49};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(labels[i], this), i, 0);
        *edits[i] = new QLineEdit(this);
        LimitLegacyBytes(*edits[i], limits[i]);
        grid->addWidget(*edits[i], i, 1);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace velmora
