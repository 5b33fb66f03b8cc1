// What a modal box or dialog shows while the code under test holds it open:
// the texts of its push buttons and labels. It is closed the way a user backs
// out: a box by its close button (its No, Cancel or only button), a dialog by
// Cancel; or answered as the test says.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace velmora::test {

struct ShownModal {
    bool seen = false;
    QString kind;           // the class: QMessageBox, QFileDialog
    bool qtOwnDialog = false;  // a file dialog drawn by Qt, not by the desktop
    QStringList buttons;    // the push buttons' texts, sorted
    QStringList labels;     // every label's text, empty ones left out
};

// Runs `open`, which shows a modal box or dialog and returns once it is
// closed; `answer`, when given, closes it instead (a button clicked, a key
// typed) once it has been read.
inline ShownModal ReadModal(const std::function<void()>& open,
                            const std::function<void(QWidget&)>& answer = nullptr)
{
    ShownModal shown;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || shown.seen) return;
        shown.seen = true;
        shown.kind = QString::fromLatin1(modal->metaObject()->className());
        for (const QPushButton* button : modal->findChildren<QPushButton*>())
            if (!button->isHidden()) shown.buttons << button->text();
        shown.buttons.sort();
        for (const QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty()) shown.labels << label->text();
        if (answer) {
            answer(*modal);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->close();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                shown.qtOwnDialog = files->testOption(QFileDialog::DontUseNativeDialog);
            dialog->reject();
        } else {
            modal->close();
        }
    });
    poll.start();
    open();
    poll.stop();
    return shown;
}

}  // namespace velmora::test
