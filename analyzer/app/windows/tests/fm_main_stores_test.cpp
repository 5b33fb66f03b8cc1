#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "analyzer/app/core/history_store.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/library_page.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "fm_main_fakes.h"
#include "record_pages_fixture.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using test::FakeServices;
using test::NecRecord;

class MainStores : public ::testing::Test {
protected:
    std::string Folder() const { return dir.path().toStdString() + "/"; }
    QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void Put(const char* name, const QByteArray& bytes)
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Get(const char* name) const
    {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    FakeServices services;
};

TEST_F(MainStores, NoStoreFilesGiveEmptyStoresWrittenAsEmptyFiles)
{
    TfmMain main(services, nullptr, Folder());
    EXPECT_TRUE(main.FHistory.empty());
    EXPECT_TRUE(main.FLibrary.empty());
    EXPECT_TRUE(main.FUserDefs.Contents().empty());
    int portClosed = 0;
    main.ClosePort = [&] { ++portClosed; };
    ASSERT_TRUE(main.FormClose());
    EXPECT_EQ(portClosed, 1);
    for (const char* name : {"history", "lib", "userdef"}) EXPECT_EQ(Get(name), QByteArray()) << name;
    EXPECT_TRUE(QFile::exists(PathOf("ir.ini")));
    EXPECT_TRUE(services.errors.isEmpty());
}

TEST_F(MainStores, EachStoreLoadsOnItsOwnAndIsWrittenBackUnchanged)
{
    // Odd lengths on purpose: the stores keep their files' bytes as they are.
    const QByteArray lib(4417 * 2 + 3, '\x5A');
    const QByteArray userdef("\x01\x02\x03 user formats", 17);
    Put("lib", lib);
    Put("userdef", userdef);
    TfmMain main(services, nullptr, Folder());
    EXPECT_TRUE(main.FHistory.empty());
    EXPECT_EQ(main.FLibrary.size(), static_cast<size_t>(lib.size()));
    EXPECT_EQ(main.FUserDefs.Contents().size(), static_cast<size_t>(userdef.size()));
    ASSERT_TRUE(main.FormClose());
    EXPECT_EQ(Get("history"), QByteArray());
    EXPECT_EQ(Get("lib"), lib);
    EXPECT_EQ(Get("userdef"), userdef);
}

// A store not written asks whether to close anyway, Enter staying; No keeps
// the window open, the other stores written.
TEST_F(MainStores, AWriteFailureAsksAndNoKeepsTheWindowOpen)
{
    TfmMain main(services, nullptr, Folder());
    main.FHistory = {1, 2, 3};
    main.FLibrary = {9};
    ASSERT_TRUE(QDir(dir.path()).mkdir("lib"));  // a folder where the library file goes
    main.show();
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(services.errors.isEmpty());
    ASSERT_EQ(services.questions.size(), 1);
    EXPECT_TRUE(services.questions[0].startsWith("lib ")) << services.questions[0].toStdString();
    EXPECT_EQ(services.questionIcons, std::vector<TQuestionIcon>{TQuestionIcon::Warning});
    EXPECT_EQ(services.questionDefaults, std::vector<TQuestionDefault>{TQuestionDefault::No});
    EXPECT_EQ(Get("history"), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(Get("userdef"), QByteArray());

    // Closing again repeats every step.
    ASSERT_TRUE(QDir(dir.path()).rmdir("lib"));
    EXPECT_TRUE(main.close());
    EXPECT_EQ(Get("lib"), QByteArray("\x09", 1));
    EXPECT_EQ(Get("userdef"), QByteArray());
}

// What ir.ini keeps of these boxes is their text in the code page, so a
// character it lacks is refused as it comes in, however it comes; the rest of
// the entry is taken as before.
TEST_F(MainStores, TheBoxesIrIniKeepsRefuseCharactersTheCodePageLacks)
{
    TfmMain main(services, nullptr, Folder());
    main.show();
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Entry {
        const char* how;
        std::function<void(QLineEdit*, const QString&)> enter;
    };
    const Entry entries[] = {
        {"pasted", [](QLineEdit* box, const QString& text) { box->insert(text); }},
        {"typed through an input method",
         [](QLineEdit* box, const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QApplication::sendEvent(box, &commit);
         }},
        {"typed as one key",
         [](QLineEdit* box, const QString& text) {
             QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
         }},
        {"typed unit by unit",
         [](QLineEdit* box, const QString& text) {
             for (const QChar unit : text)
                 QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(unit), Qt::NoModifier);
         }},
    };
    for (QLineEdit* box : {main.Edit2, main.Edit4, main.Edit6, main.Edit7, main.Edit8}) {
        const bool enabled = box->isEnabled();
        box->setEnabled(true);  // Edit8 is shown disabled; its check holds all the same
        for (const Entry& entry : entries) {
            SCOPED_TRACE(box->objectName().toStdString() + ", " + entry.how);
            box->setFocus();
            box->setText("1.5");
            box->end(false);
            for (const QString& refused : {emoji, QString(QChar(0xFFFD))}) {
                entry.enter(box, refused);
                EXPECT_EQ(box->text(), "1.5") << refused.toStdString();
            }
            entry.enter(box, QString::fromUtf8("0中"));
            EXPECT_EQ(box->text(), QString::fromUtf8("1.50中"));
        }
        box->setEnabled(enabled);
    }
    ASSERT_TRUE(main.FormClose());
    EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join("\n").toStdString();
    TfmMain again(services, nullptr, Folder());
    EXPECT_EQ(again.Edit2->text(), QString::fromUtf8("1.50中"));
    EXPECT_EQ(again.Edit6->text(), QString::fromUtf8("1.50中"));
}

// A value ir.ini cannot hold that reached a box anyway (set from elsewhere)
// costs the settings only: it is reported once, the stores are written, the
// window closes, and the old ir.ini stays whole.
TEST_F(MainStores, ASettingTheFileCannotHoldIsReportedOnceAndTheCloseCompletes)
{
    {
        TfmMain first(services, nullptr, Folder());
        first.Edit2->setText("0.8");
        ASSERT_TRUE(first.FormClose());
    }
    const QByteArray iniBefore = Get("ir.ini");
    TfmMain main(services, nullptr, Folder());
    main.FHistory = {4, 5, 6};
    main.Edit2->setText(QString::fromUtf8("1.0\xF0\x9F\x98\x80"));
    main.show();
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.isVisible());
    ASSERT_EQ(services.errors.size(), 1);
    EXPECT_TRUE(services.errors[0].contains("ir.ini") && services.errors[0].contains("Edit2")) << services.errors[0].toStdString();
    EXPECT_EQ(Get("ir.ini"), iniBefore);
    EXPECT_EQ(Get("history"), QByteArray("\x04\x05\x06", 3));
    EXPECT_EQ(Get("lib"), QByteArray());
    EXPECT_EQ(Get("userdef"), QByteArray());
}

// A quit signal when nothing can be written (here the program folder has
// gone): every file is tried once, each failure is one line for stderr, no box
// is shown, and the window goes all the same. The user's close before it
// tried every file too, named each in its box and stayed on No.
TEST_F(MainStores, OnASignalEveryFileIsTriedOnceAndWhatFailedGoesToStderrWithoutABox)
{
    const QString folder = dir.filePath("program");
    ASSERT_TRUE(QDir().mkpath(folder));
    TfmMain main(services, nullptr, folder.toStdString() + "/");
    std::vector<std::string> stderrLines;
    main.ReportToStderr = [&](const std::string& line) { stderrLines.push_back(line); };
    int portClosed = 0;
    main.ClosePort = [&] { ++portClosed; };
    main.FHistory = {1, 2, 3};
    main.FLibrary = {4};
    main.FUserDefs.AddNewFormat();
    main.Edit6->setText("40");
    main.show();
    ASSERT_TRUE(QDir(folder).removeRecursively());

    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(services.errors.isEmpty());
    ASSERT_EQ(services.questions.size(), 1);
    const std::string asked = services.questions[0].toStdString();
    EXPECT_EQ(asked.rfind("ir.ini ", 0), 0u) << asked;
    for (const char* file : {"\nhistory ", "\nlib ", "\nuserdef "}) EXPECT_NE(asked.find(file), std::string::npos) << asked;
    EXPECT_TRUE(stderrLines.empty());

    services = FakeServices{};
    portClosed = 0;
    EXPECT_FALSE(main.CloseOnSignal());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(portClosed, 1);
    EXPECT_TRUE(services.errors.isEmpty());
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_TRUE(services.modal.isEmpty());
    ASSERT_EQ(stderrLines.size(), 4u);
    const char* const files[] = {"ir.ini ", "history ", "lib ", "userdef "};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(stderrLines[i].rfind(files[i], 0), 0u) << stderrLines[i];

    // Once gone, the window writes nothing again.
    main.close();
    EXPECT_EQ(stderrLines.size(), 4u);
    EXPECT_EQ(portClosed, 1);
}

// Only what this run changed is lost when its file cannot be written, and
// only that is named: a store still as it was loaded costs nothing, and
// when nothing else failed the window closes without a word. Here nothing
// can be written, the program folder being gone.
TEST_F(MainStores, TheCloseNamesOnlyWhatThisRunChangedAndCouldNotWrite)
{
    struct Case {
        const char* what;
        std::function<void(TfmMain&)> change;
        std::vector<std::string> named;  // the files the close tells of
        bool asks;                       // else an error box, or nothing when none is named
    };
    const Case cases[] = {
        {"nothing", [](TfmMain&) {}, {}, false},
        {"a history record", [](TfmMain& m) { m.FHistory = test::StoreOf({NecRecord(1)}); }, {"history"}, true},
        {"a library record and a user format",
         [](TfmMain& m) {
             m.LibraryPage->AddToLibrary(NecRecord(2));
             m.FUserDefs.AddNewFormat();
         },
         {"lib", "userdef"}, true},
        {"a setting", [](TfmMain& m) { m.Edit6->setText("40"); }, {"ir.ini"}, false},
        // The decoding selects the capture's format, which ir.ini keeps.
        {"a capture", [](TfmMain& m) { m.AddSamplerCapture(Upd6121MeasuredDurations(0, 0xFF, 1, 0xFE)); },
         {"ir.ini", "history"}, true},
        {"a library record added and deleted again",
         [](TfmMain& m) {
             m.LibraryPage->AddToLibrary(NecRecord(2));
             m.LibraryPage->DeleteLibraryRecord(0);
         },
         {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir top;
        const QString folder = top.filePath("program");
        ASSERT_TRUE(QDir().mkpath(folder));
        FakeServices seen;
        TfmMain main(seen, nullptr, folder.toStdString() + "/");
        c.change(main);
        main.show();
        ASSERT_TRUE(QDir(folder).removeRecursively());

        EXPECT_EQ(main.close(), !c.asks);
        ASSERT_EQ(seen.questions.size(), c.asks ? 1 : 0);
        ASSERT_EQ(seen.errors.size(), !c.asks && !c.named.empty() ? 1 : 0);
        const std::string told = "\n" + (c.asks ? seen.questions : seen.errors).join("").toStdString();
        for (const char* file : {"ir.ini", "history", "lib", "userdef"}) {
            const std::string name = file;
            const bool named = std::find(c.named.begin(), c.named.end(), name) != c.named.end();
            EXPECT_EQ(told.find("\n" + name + " ") != std::string::npos, named) << name << " in " << told;
            if (c.asks) {
                EXPECT_EQ(told.find(std::string(LostWithFile(name, main.Texts.sBanner))) != std::string::npos, named)
                    << name << " in " << told;
            }
        }
    }
}

// A box runs the event loop, and a capture that comes in while it is up is
// kept when the user closes anyway; should its file now fail, the user is
// asked again, of that file alone.
TEST_F(MainStores, WhatComesInWhileTheBoxIsUpIsWrittenWhenTheUserClosesAnyway)
{
    struct Case {
        const char* what;
        bool historyTaken;  // a folder takes the history's place while the box is up
    };
    for (const Case c : {Case{"the history writable", false}, Case{"the history's place taken", true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString history = folder.filePath("history");
        FakeServices seen;
        TfmMain main(seen, nullptr, folder.path().toStdString() + "/");
        main.AddSamplerCapture(Upd6121MeasuredDurations(0, 0xFF, 1, 0xFE));
        main.LibraryPage->AddToLibrary(NecRecord(2));
        ASSERT_TRUE(QDir(folder.path()).mkdir("lib"));
        seen.answerYes = true;
        seen.onQuestion = [&] {
            if (seen.questions.size() > 1) return;
            main.AddSamplerCapture(Upd6121MeasuredDurations(0, 0xFF, 2, 0xFD));
            if (c.historyTaken) {
                ASSERT_TRUE(QFile::remove(history) && QDir().mkdir(history));
            }
        };
        main.show();
        EXPECT_TRUE(main.close());
        EXPECT_FALSE(main.isVisible());
        ASSERT_EQ(seen.questions.size(), c.historyTaken ? 2 : 1);
        EXPECT_TRUE(seen.questions[0].startsWith("lib ")) << seen.questions[0].toStdString();
        if (c.historyTaken) {
            const std::string again = seen.questions[1].toStdString();
            EXPECT_EQ(again.rfind("history ", 0), 0u) << again;
            EXPECT_EQ(again.find("lib "), std::string::npos) << again;
            EXPECT_TRUE(QFileInfo(history).isDir());
        } else {
            THistoryStore written;
            written.Assign(ReadStoreFile(history.toStdString()).Data);
            EXPECT_EQ(written.Count(), 2);
        }
    }
}

// The signal may come while the error box of a failed close is up: the
// window goes from there, and the box's own close changes nothing after.
TEST_F(MainStores, ASignalWhileTheBoxOfAFailedCloseIsUpEndsTheWindow)
{
    TfmMain main(services, nullptr, Folder());
    std::vector<std::string> stderrLines;
    main.ReportToStderr = [&](const std::string& line) { stderrLines.push_back(line); };
    ASSERT_TRUE(QDir(dir.path()).mkdir("lib"));  // a folder where the library file goes
    main.FLibrary = {9};
    bool saved = true;
    services.onQuestion = [&] { saved = main.CloseOnSignal(); };
    main.show();
    main.close();
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(saved);
    EXPECT_EQ(services.questions.size(), 1);
    ASSERT_EQ(stderrLines.size(), 1u);
    EXPECT_EQ(stderrLines[0].rfind("lib ", 0), 0u) << stderrLines[0];
    EXPECT_EQ(Get("userdef"), QByteArray());
}

TEST_F(MainStores, OnASignalWithEveryFileWrittenTheWindowGoesQuietly)
{
    TfmMain main(services, nullptr, Folder());
    std::vector<std::string> stderrLines;
    main.ReportToStderr = [&](const std::string& line) { stderrLines.push_back(line); };
    main.FLibrary = {7};
    main.show();
    EXPECT_TRUE(main.CloseOnSignal());
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(stderrLines.empty());
    EXPECT_TRUE(services.errors.isEmpty());
    EXPECT_EQ(Get("lib"), QByteArray("\x07", 1));
    EXPECT_TRUE(QFile::exists(PathOf("ir.ini")));
}

// A file in the store's place that cannot be read, or a link into a folder
// that is not there: the run starts with an empty store, says once, when
// the window shows, which file it leaves alone, and the close goes through
// without touching it while the other files are written.
TEST_F(MainStores, AFileThatCannotBeReadOrSavedIsLeftAsItIsAndReportedOnce)
{
    struct Case {
        const char* name;
        // "folder", "fifo", "dangling" (a link into a missing folder), "shared" (a link into a sticky folder
        // open to all, where another user's link leads on to a file of ours) or "sparse N": a file of N MiB
        const char* kind;
        const char* reason;
    };
    // The window's language here is Simplified Chinese, the reason's too.
    const Case cases[] = {
        {"history", "folder", "是一个文件夹"},
        {"history", "dangling", "文件或文件夹不存在"},
        {"ir.ini", "dangling", "文件或文件夹不存在"},
        {"lib", "fifo", "不是普通文件"},
        {"lib", "sparse 257", "大于 268435456 字节"},
        {"userdef", "fifo", "不是普通文件"},
        {"ir.ini", "folder", "是一个文件夹"},
        {"ir.ini", "fifo", "不是普通文件"},
        {"ir.ini", "sparse 9", "大于 8388608 字节"},
        {"history", "shared", "设有粘滞位的文件夹"},
        {"ir.ini", "shared", "中另一用户的链接"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as " + c.kind);
        QTemporaryDir folder;
        const std::string path = folder.filePath(c.name).toStdString();
        const std::string kind = c.kind;
        const std::string precious = folder.filePath("precious").toStdString();
        if (kind == "shared") {
            if (::geteuid() != 0) continue;  // another user's link needs root to make
            const std::string shared = folder.filePath("shared").toStdString();
            ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
            ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
            ASSERT_EQ(::symlink(precious.c_str(), (shared + "/" + c.name).c_str()), 0);
            ASSERT_EQ(::lchown((shared + "/" + c.name).c_str(), 4242, 4242), 0);
            ASSERT_EQ(::symlink((shared + "/" + c.name).c_str(), path.c_str()), 0);
            QFile file(QString::fromStdString(precious));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("precious");
        } else if (kind == "folder") {
            ASSERT_TRUE(QDir(folder.path()).mkdir(c.name));
        } else if (kind == "fifo") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else if (kind == "dangling") {
            ASSERT_EQ(::symlink(folder.filePath("gone/store").toUtf8().constData(), path.c_str()), 0);
        } else {
            QFile file(QString::fromStdString(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(qint64{std::stoi(kind.substr(7))} << 20));
        }
        FakeServices seen;
        TfmMain main(seen, nullptr, folder.path().toStdString() + "/");
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen.messages.isEmpty()) << "no box before the window shows";
        main.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(seen.messages.size(), 1);
        EXPECT_TRUE(seen.messages[0].contains(QString::fromStdString(path))) << seen.messages[0].toStdString();
        EXPECT_TRUE(seen.messages[0].contains(QString::fromUtf8(c.reason))) << seen.messages[0].toStdString();
        // What a link leads to is read as ever; only its save is refused.
        if (kind != "shared") {
            EXPECT_TRUE(main.FHistory.empty() && main.FLibrary.empty() && main.FUserDefs.Count() == 0);
        }

        main.FHistory = Bytes(4412, 1);
        main.FLibrary = Bytes(4412, 2);
        ASSERT_TRUE(main.FormClose()) << seen.errors.join("\n").toStdString();
        EXPECT_TRUE(seen.errors.isEmpty());
        const QFileInfo kept(QString::fromStdString(path));
        if (kind == "folder") {
            EXPECT_TRUE(kept.isDir());
        } else if (kind == "dangling") {
            EXPECT_TRUE(kept.isSymLink());
            EXPECT_FALSE(QFileInfo::exists(folder.filePath("gone")));
        } else if (kind == "shared") {
            QFile file(QString::fromStdString(precious));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("precious"));
        } else if (kind == "fifo") {
            EXPECT_FALSE(kept.isFile() || kept.isDir());
        } else {
            EXPECT_EQ(kept.size(), qint64{std::stoi(kind.substr(7))} << 20);
        }
        for (const char* other : {"history", "lib", "userdef", "ir.ini"}) {
            const bool written = QFileInfo(folder.filePath(other)).isFile();
            EXPECT_TRUE(std::string(other) == c.name || written) << other;
        }
        main.hide();
        main.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(seen.messages.size(), 1) << "told once";
    }
}

// A second Velmora on the same program folder (here a second window: the
// lock goes by open file, as between processes) loads the files, says once
// in the window's language that another Velmora uses the folder, and its
// close, by the user or by a signal, writes none of them and reports
// nothing. The first writes them as ever.
TEST_F(MainStores, ASecondVelmoraOnTheFolderLoadsItsFilesAndWritesNone)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/resources/language.ini"), PathOf("language.ini")));
    struct Case {
        int language;
        const char* heading;
    };
    const Case cases[] = {{0, "另一个 Velmora"}, {1, "另一個 Velmora"}, {2, "Another Velmora"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const QByteArray history(2 * 4412, 'h');
        const QByteArray ini = "[System]\r\ncmbLahguage=" + QByteArray::number(c.language) + "\r\n";
        Put("history", history);
        Put("ir.ini", ini);
        QFile::remove(PathOf("lib"));
        TfmMain first(services, nullptr, Folder());

        FakeServices seen;
        TfmMain second(seen, nullptr, Folder());
        std::vector<std::string> stderrLines;
        second.ReportToStderr = [&](const std::string& line) { stderrLines.push_back(line); };
        EXPECT_EQ(second.FHistory.size(), static_cast<size_t>(history.size()));
        second.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(seen.messages.size(), 1);
        EXPECT_TRUE(seen.messages[0].startsWith(QString::fromUtf8(c.heading))) << seen.messages[0].toStdString();
        EXPECT_TRUE(seen.messages[0].contains(QString::fromStdString(Folder()))) << seen.messages[0].toStdString();

        second.FHistory = Bytes(4412, 2);
        second.FLibrary = Bytes(4412, 3);
        second.Edit2->setText("0.5");
        EXPECT_TRUE(second.close());
        EXPECT_TRUE(second.CloseOnSignal());
        EXPECT_TRUE(seen.errors.isEmpty()) << seen.errors.join("\n").toStdString();
        EXPECT_TRUE(stderrLines.empty());
        EXPECT_EQ(Get("history"), history);
        EXPECT_EQ(Get("ir.ini"), ini);
        EXPECT_FALSE(QFile::exists(PathOf("lib")));
        EXPECT_EQ(seen.messages.size(), 1);

        first.FLibrary = Bytes(4412, 4);
        ASSERT_TRUE(first.FormClose());
        EXPECT_EQ(Get("lib"), QByteArray(4412, 4));
        EXPECT_NE(Get("ir.ini"), ini);
    }
}

// A value with a NUL in it ends there, so the close writes the key again.
TEST_F(MainStores, AnIrIniValueWithANulEndsThereAndTheCloseWritesIt)
{
    Put("ir.ini", QByteArray("[System]\r\nEdit4=\0x\r\nEdit2=1.5\0junk\r\n", 36));
    TfmMain main(services, nullptr, Folder());
    EXPECT_EQ(main.Edit4->text(), "");
    EXPECT_EQ(main.Edit2->text(), "1.5");
    main.Edit4->setText("1.0");
    ASSERT_TRUE(main.FormClose()) << services.errors.join("\n").toStdString();
    const QByteArray written = Get("ir.ini");
    EXPECT_TRUE(written.contains("Edit4=1.0\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("Edit2=1.5\r\n")) << written.toStdString();
    EXPECT_FALSE(written.contains('\0'));
    QCoreApplication::processEvents();
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(MainStores, SettingsAreWrittenAtCloseAndRestoredAtStart)
{
    {
        TfmMain main(services, nullptr, Folder());
        main.cmbPort->setCurrentIndex(3);
        main.Edit6->setText("40");
        main.MyRadioBoxes[0]->MyClick();  // the mode is the group's Tag, which a click sets
        ASSERT_TRUE(main.FormClose());
    }
    TfmMain again(services, nullptr, Folder());
    EXPECT_EQ(again.cmbPort->currentText(), "COM4");
    EXPECT_EQ(again.Edit6->text(), "40");
    EXPECT_TRUE(again.MyRadioBoxes[0]->Checked());
    EXPECT_FALSE(again.MyRadioBoxes[2]->Checked());
}

}  // namespace
}  // namespace velmora
