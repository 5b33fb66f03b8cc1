/*
 * Launches the message_sender tool as a child process with a bus folder and a capture fixture. A
 * MessageBusListener in this process, registered under the analyzer title on that folder, passes
 * each frame to HandleCaptureMessage. The test checks that exactly one capture arrives, equal to
 * the fixture's valid durations. Events are pumped on this thread while the sender runs, since the
 * listener serves only through the event loop.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>
#include <string>

#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/capture_message.h"
#include "analyzer/app/windows/serial_link.h"
#include "platform/bus/bus_contract.h"
#include "platform/qt/message_bus_listener.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using test::ScratchFolder;
namespace fs = std::filesystem;

// The message sender hands a capture file to a "Velmora" window listening on
// its own bus folder; the window's handler unpacks it into one capture.
TEST(SerialLinkWithMessageSender, ACaptureFileArrivesAsOneCapture)
{
    const std::string sender = VELMORA_BINARY_DIR "/tools/message_sender/message_sender";
    const std::string wir = VELMORA_SOURCE_DIR "/analyzer/app/core/tests/fixtures/capture.wir";
    // Skips rather than fails when the sender binary has not been built.
    if (!fs::exists(sender)) GTEST_SKIP() << "build the message_sender target first";
    const CaptureFileResult file = ReadCaptureFile(wir);
    ASSERT_TRUE(file.Record);
    // Only the first ValidLevelCount durations of the record are expected to arrive.
    const std::vector<int32_t> expected(file.Record->Durations.begin(),
                                        file.Record->Durations.begin() + ValidLevelCount(*file.Record));

    const ScratchFolder scratch("sender");
    // The bus folder lives in a scratch folder of its own, so no other listener shares it.
    const std::string dir = scratch.File("bus");

    std::vector<std::vector<int32_t>> captures;
    MessageBusListener listener([&](const BusFrame& frame) {
        return HandleCaptureMessage(frame, [&](std::span<const int32_t> d) { captures.emplace_back(d.begin(), d.end()); });
    });
    // The listener must be up before the sender starts, or the sender finds no window to deliver
    // to.
    ASSERT_EQ(listener.Listen(kAnalyzerTitle, dir).status, BusListenStatus::kListening);

    QProcess process;
    process.start(QString::fromStdString(sender), {"--bus", QString::fromStdString(dir), QString::fromStdString(wir)});
    ASSERT_TRUE(process.waitForStarted(5000));
    // The listener serves on this thread's event loop while the sender waits.
    for (int i = 0; i < 1000 && process.state() != QProcess::NotRunning; ++i) {
        // Each round pumps events for up to 5 ms, then waits up to 5 ms for the exit, over at most
        // 1000 rounds.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        process.waitForFinished(5);
    }
    // On a failed exit, the sender's stderr is shown with the failure.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0], expected);
    listener.Close();
}

}  // namespace
}  // namespace velmora
