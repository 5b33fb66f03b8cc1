// What the tester's windows need from the desktop, behind interfaces so tests
// answer every box and dialog and drive the clock.
#pragma once

#include <QString>
#include <string>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/devices/sound_player.h"
#include "platform/qt/desktop_boxes.h"
#include "tester/core/cpu_speed.h"

class QDialog;
class QWidget;

namespace velmora {

class TesterPrompts {
public:
    enum class Answer { kYes, kNo, kCancel };
    virtual ~TesterPrompts() = default;
    // A plain message with an OK button ("Already place!").
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // A question captioned "提示": Yes/No, or Yes/No/Cancel.
    virtual Answer Ask(QWidget* parent, const QString& text, bool withCancel) = 0;
    // A failure the user must know of ("Cannot create file ...").
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // Runs a modal dialog; true when it was closed with OK.
    virtual bool Exec(QDialog& dialog) = 0;
    // File dialogs for *.cod layouts; empty when cancelled.
    virtual QString OpenLayoutName(QWidget* parent) = 0;
    virtual QString SaveLayoutName(QWidget* parent) = 0;
};

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual void OpenFile(const std::string& path) = 0;  // the path's bytes, with the desktop's opener
    virtual void OpenUrl(const QString& url) = 0;    // mailto: and web links
    virtual void StartProgram(const QString& path) = 0;
};

// What tests and benchmarks watch from outside: keys turning red and passes.
class TesterTrace {
public:
    virtual ~TesterTrace() = default;
    virtual void KeyTurnedRed(int slot) = 0;
    virtual void Passed(int32_t count) = 0;  // the count after the pass
};

struct TesterServices {
    TesterPrompts* prompts = nullptr;
    DesktopOpener* opener = nullptr;
    Clock* clock = nullptr;
    std::function<uint64_t()> timeStampCounter = ReadTimeStampCounter;  // the About box's processor speed
    ISoundPlayer* player = nullptr;
    std::vector<uint8_t> passSound;  // the WAVE clip "S0"
    std::string programDir;  // help.htm lies here (bytes, as the kernel names the folder)
    std::string iniPath;     // the pass counter (bytes)
    std::string busDir;      // empty: the default bus folder
    std::string systemInfoProgram = "NULL";
    TesterTrace* trace = nullptr;  // none unless asked for
};

// The real ones: the desktop's message boxes, Qt's file dialogs, QDesktopServices, QProcess.
class QtTesterPrompts : public TesterPrompts {
public:
    // `caption` heads the message and error boxes.
    explicit QtTesterPrompts(const QString& caption) : boxes_(caption) {}
    void ShowMessage(QWidget* parent, const QString& text) override;
    Answer Ask(QWidget* parent, const QString& text, bool withCancel) override;
    void ShowError(QWidget* parent, const QString& text) override;
    bool Exec(QDialog& dialog) override;
    QString OpenLayoutName(QWidget* parent) override;
    QString SaveLayoutName(QWidget* parent) override;

private:
    DesktopBoxes boxes_;
};

class QtDesktopOpener : public DesktopOpener {
public:
    void OpenFile(const std::string& path) override;
    void OpenUrl(const QString& url) override;
    void StartProgram(const QString& path) override;
};

}  // namespace velmora
