// Stand-ins for the desktop: scripted answers, a clock the test sets, a
// player that only records.
#pragma once

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/tests/fake_sound_player.h"
#include "tester/windows/tester_services.h"

namespace velmora::test {

class FakePrompts : public TesterPrompts {
public:
    void ShowMessage(QWidget*, const QString& text) override { messages.push_back(text); }
    Answer Ask(QWidget*, const QString& text, bool withCancel) override
    {
        questions.push_back(text + (withCancel ? " [YNC]" : " [YN]"));
        if (onAsk) onAsk();  // what happens while the question is open
        if (answers.empty()) return Answer::kCancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowError(QWidget*, const QString& text) override
    {
        errors.push_back(text);
        // Stands for the box while it is open (a real one runs an event loop).
        if (onError) onError();
    }
    bool Exec(QDialog& dialog) override
    {
        ++execs;
        if (!onExec) return false;
        return onExec(dialog);
    }
    QString OpenLayoutName(QWidget*) override { return Next(openNames); }
    QString SaveLayoutName(QWidget*) override { return Next(saveNames); }

    QStringList messages, questions, errors;
    std::deque<Answer> answers;
    std::function<bool(QDialog&)> onExec;
    std::function<void()> onAsk;
    std::function<void()> onError;
    int execs = 0;
    std::deque<QString> openNames, saveNames;  // empty string = cancelled

private:
    static QString Next(std::deque<QString>& names)
    {
        if (names.empty()) return {};
        QString n = names.front();
        names.pop_front();
        return n;
    }
};

class FakeOpener : public DesktopOpener {
public:
    void OpenFile(const std::string& path) override { opened.push_back(QString::fromStdString(path)); }
    void OpenUrl(const QString& url) override { opened.push_back(url); }
    void StartProgram(const QString& path) override { started.push_back(path); }
    QStringList opened, started;
};

class FakeClock : public Clock {
public:
    uint32_t TickCount() override { return now; }
    TLocalTime LocalNow() override { return {2026, 12, 15, 12, 23, 52, 650}; }
    uint32_t now = 1000;
    uint64_t timeStamp = 0;  // the time-stamp counter
};

class FakeTrace : public TesterTrace {
public:
    void KeyTurnedRed(int slot) override { events.push_back("red " + std::to_string(slot)); }
    void Passed(int32_t count) override { events.push_back("pass " + std::to_string(count)); }
    std::vector<std::string> events;
};

// The four fakes a tester window test runs on, and the services over them
// for a program folder of the test's own (Tandrel.ini and the bus folder
// inside it). A base of the fixtures: the fakes outlive the windows.
class TesterFakes {
protected:
    TesterServices ServicesIn(const std::string& programDir)
    {
        TesterServices services;
        services.prompts = &prompts;
        services.opener = &opener;
        services.clock = &clock;
        services.timeStampCounter = [this] { return clock.timeStamp; };
        services.player = &player;
        services.programDir = programDir;
        services.iniPath = programDir + "/Tandrel.ini";
        services.busDir = programDir + "/bus";
        return services;
    }

    FakePrompts prompts;
    FakeOpener opener;
    FakeClock clock;
    FakeSoundPlayer player;
};

}  // namespace velmora::test
