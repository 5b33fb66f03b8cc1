#include "fm_edit.h"

#include <QStyle>

#include "platform/text_codec.h"

namespace velmora {

namespace {

size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

QString FitLegacyName(const QString& text)
{
    const std::string utf8 = text.toStdString();
    std::string kept;
    size_t bytes = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string character = utf8.substr(i, n);
        i += n;
        const ByteCount count = LegacyByteCount(character, CodePage::Gbk);
        if (!count.ok()) continue;  // the code page lacks it
        if (bytes + count.bytes > kLegacyNameMaxBytes) break;
        bytes += count.bytes;
        kept += character;
    }
    return QString::fromStdString(kept);
}

QString LegacyNameToText(std::string_view legacyBytes)
{
    std::string utf8;
    while (!legacyBytes.empty()) {
        const Converted all = DecodeText(legacyBytes, CodePage::Gbk);
        if (all.ok()) {
            utf8 += all.text;
            break;
        }
        const size_t stop = std::min(all.errorOffset, legacyBytes.size());
        const Converted head = DecodeText(legacyBytes.substr(0, stop), CodePage::Gbk);
        if (head.ok()) utf8 += head.text;
        utf8 += "\xEF\xBF\xBD";
        legacyBytes.remove_prefix(std::min(stop + 1, legacyBytes.size()));
    }
    return QString::fromStdString(utf8);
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
    if (hasOriginal_ && Edit1->text() == originalText_) return originalBytes_;
    const Converted bytes = EncodeText(FitLegacyName(Edit1->text()).toStdString(), CodePage::Gbk);
    return bytes.ok() ? bytes.text : std::string();
}

void TfmEdit::Edit1Edited(const QString& text)
{
    const QString fit = FitLegacyName(text);
    if (fit == text) return;
    const int cursor = std::min(Edit1->cursorPosition(), static_cast<int>(fit.size()));
    Edit1->setText(fit);
    Edit1->setCursorPosition(cursor);
}

}  // namespace velmora
