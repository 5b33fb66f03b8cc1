/*
 * Swaps the translator for Qt's own texts: the one in force is removed and deleted before the new
 * file is loaded, so an empty locale or a failed load leaves Qt English.
 */
#include "platform/qt/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QSet>
#include <QTranslator>

#include "platform/process/stderr_lines.h"

namespace velmora {

namespace {

// The one translation in force; the application owns it.
QPointer<QTranslator>& InForce()
{
    // A QPointer, so a translator deleted with the application reads as null here.
    static QPointer<QTranslator> translator;
    return translator;
}

void SayMissingOnce(const QString& path)
{
    // Keyed by the full path, so each missing file is reported once per process.
    static QSet<QString> said;
    if (said.contains(path)) return;
    said.insert(path);
    StderrLine(QCoreApplication::applicationName().toStdString(),
               "no " + QDir::toNativeSeparators(path).toStdString() +
                   "; the buttons of boxes and file dialogs stay English");
}

}  // namespace

bool UseQtTranslation(std::string_view locale, const QString& folder)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    if (QPointer<QTranslator>& old = InForce()) {
        QCoreApplication::removeTranslator(old);
        delete old.data();
    }
    if (locale.empty()) return true;

    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QString name =
        QStringLiteral("qtbase_") + QString::fromUtf8(locale.data(), static_cast<qsizetype>(locale.size()));
    auto* translator = new QTranslator(app);
    if (!translator->load(name, dir)) {
        delete translator;
        SayMissingOnce(QDir(dir).filePath(name + QStringLiteral(".qm")));
        return false;
    }
    QCoreApplication::installTranslator(translator);
    InForce() = translator;
    return true;
}

}  // namespace velmora
