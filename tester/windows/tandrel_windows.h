// The tester's six windows, created in the order the Windows version made them.
#pragma once

#include <memory>
#include <string_view>

#include "platform/qt/qt_translation.h"
#include "tester/windows/fm_about.h"
#include "tester/windows/fm_auto_create.h"
#include "tester/windows/fm_head_edit.h"
#include "tester/windows/fm_ir_info.h"
#include "tester/windows/fm_main.h"
#include "tester/windows/fm_pass.h"

namespace velmora {

// The tester speaks Simplified Chinese, and so do Qt's parts of its windows
// (the buttons of its boxes, the file dialogs).
inline constexpr std::string_view kTesterQtLocale = "zh_CN";

struct TandrelWindows {
    explicit TandrelWindows(const TesterServices& services)
        : fmMain(std::make_unique<TfmMain>(services)),
          fmIrInfo(std::make_unique<TfmIrInfo>(fmMain.get())),
          fmAbout(std::make_unique<TfmAbout>(services, fmMain.get())),
          fmHeadEdit(std::make_unique<TfmHeadEdit>(fmMain.get())),
          fmPass(std::make_unique<TfmPass>(fmMain.get())),
          fmAutoCreate(std::make_unique<TfmAutoCreate>(fmMain.get()))
    {
        UseQtTranslation(kTesterQtLocale);
        fmMain->SetDialogs({fmIrInfo.get(), fmAbout.get(), fmHeadEdit.get(), fmPass.get(), fmAutoCreate.get()});
    }
    ~TandrelWindows()
    {
        // The dialogs first: the main window's end writes the counter and may show a box.
        fmAutoCreate.reset();
        fmPass.reset();
        fmHeadEdit.reset();
        fmAbout.reset();
        fmIrInfo.reset();
        fmMain.reset();
    }

    std::unique_ptr<TfmMain> fmMain;
    std::unique_ptr<TfmIrInfo> fmIrInfo;
    std::unique_ptr<TfmAbout> fmAbout;
    std::unique_ptr<TfmHeadEdit> fmHeadEdit;
    std::unique_ptr<TfmPass> fmPass;
    std::unique_ptr<TfmAutoCreate> fmAutoCreate;
};

}  // namespace velmora
