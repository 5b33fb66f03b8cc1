// fmEdit, the rename dialog of a library record ("更改属性"). The record's
// name field holds 29 legacy (GBK) bytes, so the entry takes no more than
// that, always cut between characters, and only characters the code page has.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr size_t kLegacyNameMaxBytes = 29;

// The longest leading part of `text`, without the characters GBK lacks, that
// fits in kLegacyNameMaxBytes GBK bytes.
QString FitLegacyName(const QString& text);

// Legacy bytes as text; bytes that do not decode show as U+FFFD.
QString LegacyNameToText(std::string_view legacyBytes);

class TfmEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfmEdit(QWidget* parent = nullptr);

    // The record's Name (legacy bytes) into Edit1.
    void SetName(std::string_view legacyBytes);
    // Edit1's text as the record's new Name: at most 29 GBK bytes. A name
    // shown unchanged gives back the bytes it came from, even those that do
    // not decode.
    std::string NameBytes() const;

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;  // Cancel
    QPushButton* BitBtn2;  // OK

private:
    void Edit1Edited(const QString& text);
    std::string originalBytes_;
    QString originalText_;
    bool hasOriginal_ = false;
};

}  // namespace velmora
