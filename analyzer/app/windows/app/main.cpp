// Velmora: the splash stands while the main window is built; the about box
// serves on demand afterwards.
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <exception>

#include "analyzer/app/windows/fm_about.h"
#include "analyzer/app/windows/fm_edit.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/window_services.h"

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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Velmora"));
    QApplication::setStyle(new HintTimingStyle);
    const auto services = velmora::MakeDesktopServices();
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
        // Captures other programs send; a second instance simply does not receive them.
        main.ListenForCaptures();
        main.show();
        return app.exec();
    } catch (const std::exception& error) {
        services->ShowError(QString::fromLocal8Bit(error.what()));
        return 0;
    }
}
