#include "platform/qt/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace velmora {

QString QtFileFilter(std::string_view filter)
{
    const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed().replace(';', ' ');
        // Qt reads the patterns from the last parentheses of the text.
        const QString tail = '(' + patterns + ')';
        filters << (text.endsWith(tail) ? text : text + ' ' + tail);
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> RunFileDialog(QWidget* parent, const TFileDialogRequest& request, TFileDialogMode mode)
{
    const bool save = mode == TFileDialogMode::Save;
    QFileDialog dialog(parent, QString(), QString(), QtFileFilter(request.Filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExt));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

}  // namespace velmora
