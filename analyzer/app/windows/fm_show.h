// fmShow, the large display: the format name and the standard result of the
// last capture in large type, always on top, near the bottom of the screen.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <string>

namespace velmora {

class TfmShow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 757;
    static constexpr int kClientHeight = 166;
    static constexpr int kLeft = 15;
    static constexpr int kBottomGap = 30;

    explicit TfmShow(QWidget* parent = nullptr);

    // Set after every capture, shown or not.
    void SetFormatName(const std::string& utf8);
    void SetResult(const std::string& utf8);

    QLineEdit* Edit2;  // format name
    QLineEdit* Edit1;  // standard result

    // FormShow: 30 pixels above the bottom of the screen, left unchanged.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace velmora
