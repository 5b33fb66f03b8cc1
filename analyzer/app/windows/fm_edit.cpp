/*
 * Fits names to the record's GBK field: encoding drops characters GBK lacks and caps the bytes,
 * while decoding replaces bytes that do not decode. The dialog's SetName keeps the original bytes
 * and their decoded text, every user edit is trimmed in place to what fits, and NameBytes turns
 * the final text back into bytes. OK accepts and Cancel rejects.
 */
#include "fm_edit.h"

#include <QStyle>

#include "platform/encoding/text_codec.h"

namespace velmora {

namespace {

Fitted FitName(const QString& text)
{
    // Characters GBK cannot encode are skipped rather than failing the whole name.
    return EncodeFitting(text.toStdString(), kLegacyNameMaxBytes, CodePage::Gbk, Unconvertible::Skip);
}

}  // namespace

QString FitLegacyName(const QString& text) { return QString::fromStdString(FitName(text).text); }

QString LegacyNameToText(std::string_view legacyBytes)
{
    return QString::fromStdString(DecodeLossy(legacyBytes, CodePage::Gbk, Unconvertible::Replace));
}

TfmEdit::TfmEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmEdit"));
    setWindowTitle(QString::fromUtf8("更改属性"));
    QFont font(QString::fromUtf8("宋体"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(245, 95);
    move(239, 231);

    Label1 = new QLabel(QString::fromUtf8("名称："), this);
    Label1->move(8, 24);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(48, 16, 185, 20);
    connect(Edit1, &QLineEdit::textEdited, this, &TfmEdit::Edit1Edited);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    BitBtn1->setGeometry(32, 56, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn2->setGeometry(136, 56, 75, 25);
    BitBtn2->setDefault(true);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmEdit::SetName(std::string_view legacyBytes)
{
    // The bytes are cut at the first NUL, then to 29 bytes: 40 bytes with a NUL at offset 10 keep
    // 10.
    const size_t nul = legacyBytes.find('\0');
    if (nul != std::string_view::npos) legacyBytes = legacyBytes.substr(0, nul);
    originalBytes_.assign(legacyBytes.substr(0, kLegacyNameMaxBytes));
    originalText_ = LegacyNameToText(originalBytes_);
    hasOriginal_ = true;
    Edit1->setText(originalText_);
    Edit1->selectAll();
}

std::string TfmEdit::NameBytes() const
{
    // Re-encoding the decoded text would turn undecodable bytes into replacement characters, so
    // unchanged text returns the stored bytes instead.
    if (hasOriginal_ && Edit1->text() == originalText_) return originalBytes_;
    return FitName(Edit1->text()).bytes;
}

void TfmEdit::Edit1Edited(const QString& text)
{
    // textEdited fires only on user edits, so the setText below does not call this again.
    const QString fit = FitLegacyName(text);
    if (fit == text) return;
    // The cursor is clamped to the trimmed text: with a fitted length of 10 and the cursor at 12,
    // it moves to 10.
    const int cursor = std::min(Edit1->cursorPosition(), static_cast<int>(fit.size()));
    Edit1->setText(fit);
    Edit1->setCursorPosition(cursor);
}

}  // namespace velmora
