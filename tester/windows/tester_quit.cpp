#include "tester/windows/tester_quit.h"

#include <QApplication>
#include <QWidget>

#include "tester/windows/fm_main.h"

namespace velmora {

int TesterQuit::Close(std::string_view endedBy)
{
    if (quitting_) return status_;
    quitting_ = true;
    status_ = main_.SaveTestCountOnQuit() ? 0 : 1;
    if (main_.FileChanged && main_.ReportToStderr) {
        const std::string name = main_.FFileName.empty() ? "(untitled)" : main_.FFileName;
        main_.ReportToStderr(std::string(endedBy) + "; the changed layout " + name + " was not saved");
    }
    return status_;
}

void TesterQuit::OnSignal()
{
    if (!quitting_) {
        Close("ended by a signal");
        // Without closing: a close asks about the layout. A dialog hidden
        // here leaves its loop, and exit() ends the rest.
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    }
    if (exit_) exit_(status_);
}

int TesterQuit::OnDisplayGone() { return Close("ended as the display went"); }

}  // namespace velmora
