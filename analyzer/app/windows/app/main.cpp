// Velmora: the splash stands while the main window is built; the about box
// serves on demand afterwards.
//
// VELMORA_OPEN_PORT=1 presses the sampling switch once the window is shown,
// as Alt+P does, so a test or a kiosk starts sampling without a click.
// VELMORA_PAGES=i,j shows page i of the decoding pages and page j of the
// record pages once the window is shown; VELMORA_PAGES=about shows the about
// box instead (for scripts/take-screenshots).
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "analyzer/app/windows/fm_about.h"
#include "analyzer/app/windows/fm_edit.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/atomic_file.h"
#include "platform/qt/quit_signals.h"

namespace {

// Hints show at once and stay up long, as the tool bar's users expect.
class HintTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay) return 0;
        if (hint == SH_ToolTip_FallAsleepDelay) return 100000;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

void ShowPages(velmora::TfmMain& main, const QString& pages)
{
    if (pages == QStringLiteral("about")) {
        main.ToolButton6Click();
        return;
    }
    const QStringList indices = pages.split(QLatin1Char(','));
    if (indices.size() > 0) main.PageControl1->setCurrentIndex(indices[0].toInt());
    if (indices.size() > 1) main.PageControl2->setCurrentIndex(indices[1].toInt());
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a save fails and says so; the process stays.
    velmora::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    app.setApplicationName(velmora::ProductCaption());
    QApplication::setStyle(new HintTimingStyle);
    const auto services = velmora::MakeDesktopServices(QApplication::applicationName());
    try {
        velmora::TfmAbout about(*services);
        about.show();
        about.repaint();
        QApplication::processEvents();

        velmora::TfmMain main(*services, &about);
        main.FormCreate();
        // The rename dialog, hidden until asked for.
        velmora::TfmEdit fmEdit;
        main.fmEdit = &fmEdit;
        // Captures other programs send; a window that cannot receive them says so.
        main.ListenForCaptures();
        // SIGTERM / SIGINT: every file is tried once, what failed goes to
        // stderr, and the program ends; no box is shown, since no one may be
        // there to close it. Exit status 1 when something was not written.
        bool quitting = false;
        int quitStatus = 0;
        velmora::QuitSignals quitSignals([&] {
            QTimer::singleShot(0, &main, [&] {
                if (!quitting) {
                    quitting = true;
                    quitStatus = main.CloseOnSignal() ? 0 : 1;
                }
                // Every window goes, so no dialog or box is left holding a loop of its own.
                for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
                QCoreApplication::exit(quitStatus);
            });
        });
        main.show();
        if (const char* open = std::getenv("VELMORA_OPEN_PORT"); open && std::strcmp(open, "1") == 0)
            QTimer::singleShot(0, &main, [&main] { main.ToolButton10->click(); });
        if (const char* pages = std::getenv("VELMORA_PAGES"); pages && *pages)
            QTimer::singleShot(0, &main, [&main, pages] { ShowPages(main, QString::fromLatin1(pages)); });
        return app.exec();
    } catch (const std::exception& error) {
        services->ShowError(QString::fromLocal8Bit(error.what()));
        return 0;
    }
}
