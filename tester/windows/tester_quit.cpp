#include "tester/windows/tester_quit.h"

#include <QApplication>
#include <QWidget>

#include "tester/windows/fm_main.h"

namespace velmora {

void TesterQuit::OnSignal()
{
    if (quitting_) return Quit();
    if (asking_) {
        if (main_.ReportToStderr) main_.ReportToStderr("ended by a second signal; the changed layout was not saved");
        // Every window goes, so no dialog is left holding a loop of its own.
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
        return Quit();
    }
    asking_ = true;
    main_.close();
    asking_ = false;
    if (!quitting_ && !main_.isVisible()) Quit();
}

void TesterQuit::Quit()
{
    if (!quitting_) {
        quitting_ = true;
        status_ = main_.SaveTestCountOnQuit() ? 0 : 1;
    }
    if (exit_) exit_(status_);
}

}  // namespace velmora
