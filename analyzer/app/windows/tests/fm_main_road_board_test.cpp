#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "analyzer/app/core/history_store.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/result_lists.h"
#include "analyzer/app/windows/serial_link.h"
#include "fm_main_fakes.h"

#include "board_emulator_process.h"

namespace velmora {
namespace {

using test::FakeServices;
using test::TBoardEmulatorProcess;

// The board emulator on a pseudo-terminal named by VELMORA_COM3, through the
// real port the services make: the sampling switch opens it, and every
// capture it sends ends as a list line and a history record.
TEST(MainRoadWithBoard, EmulatorCapturesEndInTheListAndTheHistory)
{
    if (!TBoardEmulatorProcess::Built()) GTEST_SKIP() << "build the board_emulator target first";
    TBoardEmulatorProcess emulator(40, 3);
    const std::string slave = emulator.Slave();
    ASSERT_FALSE(slave.empty());
    ::setenv("VELMORA_COM3", slave.c_str(), 1);

    QTemporaryDir dir;
    FakeServices services;
    services.makePort = [] { return std::make_unique<TermiosSerialPort>(); };
    TfmMain main(services, nullptr, dir.path().toStdString() + "/");
    main.TesterBusDir = dir.path().toStdString() + "/bus";
    main.StdDecodeCmb->setCurrentIndex(6);  // uPD6121G
    main.cmbPort->setCurrentIndex(2);       // COM3
    main.ToolButton10->setChecked(true);
    main.ToolButton10Click();
    ASSERT_TRUE(main.Serial->IsOpen()) << slave << " " << services.messages.join("|").toStdString();
    EXPECT_TRUE(main.ToolButton10->isChecked());
    EXPECT_FALSE(main.cmbPort->isEnabled());

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (main.Serial->IsOpen() && std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, kRecTimerIntervalMs);
    ::unsetenv("VELMORA_COM3");

    THistoryStore history;
    history.Assign(main.FHistory);
    EXPECT_EQ(history.Count(), 3);
    const std::vector<std::string> lines = main.ListBox2->Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The first capture in each of the three frame types.
    for (const std::string& l : lines) EXPECT_EQ(l, "uPD6121G: 00 FF 12 ED");
    // The emulator went away: the switch is up again and the port list usable.
    EXPECT_FALSE(main.Serial->IsOpen());
    EXPECT_FALSE(main.ToolButton10->isChecked());
    EXPECT_TRUE(main.cmbPort->isEnabled());
}

}  // namespace
}  // namespace velmora
