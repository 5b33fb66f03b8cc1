#include "platform/qt/file_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <sys/stat.h>

#include "platform/files/file_names.h"
#include "platform/qt/local_names.h"

namespace velmora {

namespace {

// Qt's dialog lists no name that is not UTF-8 and takes none typed for an
// existing file, as it looks the file up by the UTF-8 of the text. A file
// typed as the programs show such a name (LocalNameOf) is taken all the same.
class ByteNamesFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1) {
            const LocalName local = LocalNameOf(files.front());
            struct stat st {};
            const bool byBytes = local.Ok() && local.path != QFile::encodeName(files.front()).toStdString() &&
                                 ::stat(local.path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
            if (byBytes && acceptMode() == QFileDialog::AcceptOpen) {
                QDialog::accept();
                return;
            }
            // Qt asks before replacing a file it knows; this one it does not.
            if (byBytes) {
                const QString name = QString::fromStdString(ShownFileName(local.path.substr(local.path.rfind('/') + 1)));
                const auto answer = QMessageBox::warning(
                    this, windowTitle(), QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
                if (answer == QMessageBox::Yes) QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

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
    ByteNamesFileDialog dialog(parent, QString(), QString(), QtFileFilter(request.Filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExt));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

}  // namespace velmora
