#include "window_services.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <QWidget>

// The resource file lives in a static library: its registration must be asked for.
static void InitVelmoraResource() { Q_INIT_RESOURCE(velmora); }

namespace velmora {

void InitWindowResources()
{
    static const bool done = (InitVelmoraResource(), true);
    (void)done;
}

namespace {

class DesktopServices : public IWindowServices {
public:
    void ShowMessage(const QString& text, const QString& caption) override
    {
        QMessageBox::information(nullptr, caption, text, QMessageBox::Ok);
    }

    bool AskYesNo(const QString& text, const QString& caption) override
    {
        return QMessageBox::question(nullptr, caption, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }

    void ShowError(const QString& text) override
    {
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"), text, QMessageBox::Ok);
    }

    void ShowModal(QWidget& dialog) override
    {
        QPointer<QWidget> guard(&dialog);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        dialog.raise();
        QEventLoop loop;
        // The box hides itself when it closes; poll the visibility through the loop.
        while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (guard) guard->setWindowModality(Qt::NonModal);
    }

    void OpenTarget(const QString& target) override
    {
        const QUrl url = target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"))
                             ? QUrl(target)
                             : QUrl::fromLocalFile(target);
        QDesktopServices::openUrl(url);
    }
};

}  // namespace

std::unique_ptr<IWindowServices> MakeDesktopServices() { return std::make_unique<DesktopServices>(); }

}  // namespace velmora
