#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "analyzer/app/windows/my_radio_box.h"

#include "analyzer/app/windows/fm_main.h"
#include "fm_main_fakes.h"

namespace velmora {
namespace {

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

TEST_F(MainStores, AWriteFailureShowsTheErrorAndKeepsTheWindowOpen)
{
    TfmMain main(services, nullptr, Folder());
    main.FHistory = {1, 2, 3};
    ASSERT_TRUE(QDir(dir.path()).mkdir("lib"));  // a folder where the library file goes
    main.show();
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(services.errors.size(), 1);
    EXPECT_EQ(Get("history"), QByteArray("\x01\x02\x03", 3));  // written before the failure
    EXPECT_FALSE(QFile::exists(PathOf("userdef")));

    // Closing again repeats every step.
    ASSERT_TRUE(QDir(dir.path()).rmdir("lib"));
    EXPECT_TRUE(main.close());
    EXPECT_EQ(Get("lib"), QByteArray());
    EXPECT_EQ(Get("userdef"), QByteArray());
}

// A file in the store's place that cannot be read: the run starts with an
// empty store, says once which file it leaves alone, and the close goes
// through without touching it while the other files are written.
TEST_F(MainStores, AFileThatCannotBeReadIsLeftAsItIsAndReportedOnce)
{
    struct Case {
        const char* name;
        const char* kind;  // "folder", "fifo" or "sparse N": a file of N MiB
        const char* reason;
    };
    const Case cases[] = {
        {"history", "folder", "directory"},
        {"lib", "fifo", "not a regular file"},
        {"lib", "sparse 257", "larger than"},
        {"userdef", "fifo", "not a regular file"},
        {"ir.ini", "folder", "directory"},
        {"ir.ini", "fifo", "not a regular file"},
        {"ir.ini", "sparse 9", "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as " + c.kind);
        QTemporaryDir folder;
        const std::string path = folder.filePath(c.name).toStdString();
        const std::string kind = c.kind;
        if (kind == "folder") {
            ASSERT_TRUE(QDir(folder.path()).mkdir(c.name));
        } else if (kind == "fifo") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else {
            QFile file(QString::fromStdString(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(qint64{std::stoi(kind.substr(7))} << 20));
        }
        FakeServices seen;
        TfmMain main(seen, nullptr, folder.path().toStdString() + "/");
        EXPECT_TRUE(seen.messages.isEmpty()) << "no box inside the constructor";
        QCoreApplication::processEvents();
        ASSERT_EQ(seen.messages.size(), 1);
        EXPECT_TRUE(seen.messages[0].contains(QString::fromStdString(path))) << seen.messages[0].toStdString();
        EXPECT_TRUE(seen.messages[0].contains(QString::fromLatin1(c.reason))) << seen.messages[0].toStdString();
        EXPECT_TRUE(main.FHistory.empty() && main.FLibrary.empty() && main.FUserDefs.Count() == 0);

        main.FHistory = Bytes(4412, 1);
        main.FLibrary = Bytes(4412, 2);
        ASSERT_TRUE(main.FormClose()) << seen.errors.join("\n").toStdString();
        EXPECT_TRUE(seen.errors.isEmpty());
        const QFileInfo kept(QString::fromStdString(path));
        if (kind == "folder") {
            EXPECT_TRUE(kept.isDir());
        } else if (kind == "fifo") {
            EXPECT_FALSE(kept.isFile() || kept.isDir());
        } else {
            EXPECT_EQ(kept.size(), qint64{std::stoi(kind.substr(7))} << 20);
        }
        for (const char* other : {"history", "lib", "userdef", "ir.ini"}) {
            const bool written = QFileInfo(folder.filePath(other)).isFile();
            EXPECT_TRUE(std::string(other) == c.name || written) << other;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(seen.messages.size(), 1) << "told once";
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
