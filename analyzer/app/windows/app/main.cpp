// Velmora: the splash stands while the main window is built; the about box
// serves on demand afterwards.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "analyzer/app/windows/fm_about.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/window_services.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Velmora"));
    const auto services = velmora::MakeDesktopServices();
    try {
        velmora::TfmAbout about(*services);
        about.show();
        about.repaint();
        QApplication::processEvents();

        velmora::TfmMain main(*services, &about);
        main.FormCreate();
        main.show();
        return app.exec();
    } catch (const std::exception& error) {
        services->ShowError(QString::fromLocal8Bit(error.what()));
        return 0;
    }
}
