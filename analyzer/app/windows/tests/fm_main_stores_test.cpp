#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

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
