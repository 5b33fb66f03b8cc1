/*
 * Checks how COM port names map to device paths, and how the termios serial port behaves over a
 * pseudo-terminal pair. The termios checks cover raw bytes in both directions, failure reporting
 * once the far end closes, exclusive opening, and refusal of paths that are no terminal. PtyPair
 * plays the board: the test writes and reads its master end directly, while the port under test
 * opens the slave path. ReadPort drives the port's non-blocking ReadWaiting in a loop. It stops
 * when enough bytes have arrived, when the port reports an error, or after five seconds.
 */
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "platform/devices/serial_port.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using test::ScratchFolder;

TEST(SerialDevicePath, MapsComNamesThroughTheEnvironment)
{
    // The lookup serves only these three variables. COM4 is set to an empty string, and the cases
    // expect it to keep its default path /dev/ttyS3.
    const std::map<std::string, std::string> env = {
        {"VELMORA_COM3", "/dev/pts/5"},
        {"VELMORA_COM4", ""},  // set but empty: the default
        {"VELMORA_COM9", "/dev/pts/9"},
    };
    // A name missing from the map gives nullptr, which is how getenv reports an unset variable.
    const EnvLookup lookup = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    // Expected results: comN for N from 1 to 8 maps to /dev/ttyS(N-1), so com8 gives /dev/ttyS7,
    // and upper case is accepted. com9 is refused even though it has a variable set. So are com0,
    // com10, a bare "com", other prefixes and the empty name.
    struct Case {
        const char* name;
        std::optional<std::string> path;
    } cases[] = {
        {"com1", "/dev/ttyS0"}, {"com3", "/dev/pts/5"}, {"COM3", "/dev/pts/5"}, {"com4", "/dev/ttyS3"},
        {"com8", "/dev/ttyS7"}, {"com9", std::nullopt}, {"com0", std::nullopt}, {"com", std::nullopt},
        {"com10", std::nullopt}, {"lpt1", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SerialDevicePath(c.name, lookup), c.path) << c.name;
    }
    // An EnvLookup that holds no callable is accepted and yields the default: com2 gives
    // /dev/ttyS1.
    EXPECT_EQ(SerialDevicePath("com2", EnvLookup{}), "/dev/ttyS1");
}

// The board's side of a pseudo-terminal pair.
struct PtyPair {
    int master = -1;
    std::string slave;
    PtyPair()
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling
        // terminal. grantpt and unlockpt must both succeed before the slave can be opened; if any
        // step fails, slave stays empty and each test stops on that.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) slave = ::ptsname(master);
    }
    ~PtyPair() { CloseMaster(); }
    void CloseMaster()
    {
        if (master >= 0) ::close(master);
        master = -1;
    }
    // Collects at least `want` bytes from the master, polling in 100 ms steps for at most five
    // seconds. It returns fewer on timeout, and it can return more because each read takes up to
    // 256 bytes.
    Bytes ReadMaster(size_t want)
    {
        Bytes out;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (out.size() < want && std::chrono::steady_clock::now() < until) {
            pollfd p{master, POLLIN, 0};
            // A poll timeout or error just retries until the deadline.
            if (::poll(&p, 1, 100) <= 0) continue;
            uint8_t buf[256];
            const ssize_t got = ::read(master, buf, sizeof buf);
            if (got > 0) out.insert(out.end(), buf, buf + got);
        }
        return out;
    }
};

// Polls until `want` bytes arrived or the port fails.
std::optional<Bytes> ReadPort(SerialPort& port, size_t want, size_t chunk = 999)
{
    Bytes out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (out.size() < want && std::chrono::steady_clock::now() < until) {
        // nullopt means the port failed and ends the wait at once. An empty result only means
        // nothing is waiting yet, so the loop sleeps 2 ms rather than spin.
        std::optional<Bytes> got = port.ReadWaiting(chunk);
        if (!got) return std::nullopt;
        // Each read must respect the size asked for. The binary check passes 100, so its 263 bytes
        // need at least three reads.
        EXPECT_LE(got->size(), chunk);
        out.insert(out.end(), got->begin(), got->end());
        if (got->empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return out;
}

TEST(TermiosSerialPort, CarriesBinaryBytesBothWaysOverAPseudoTerminal)
{
    PtyPair pty;
    ASSERT_FALSE(pty.slave.empty());
    TermiosSerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(pty.slave, &error)) << error;  // DTR/RTS refusal is harmless
    EXPECT_TRUE(port.IsOpen());

    // Nothing waiting: an empty read, at once.
    const std::optional<Bytes> none = port.ReadWaiting(999);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    // Every byte value survives, the flow-control and line-editing ones too.
    Bytes all;
    // 263 bytes: all 256 values, then CR, LF, XON, XOFF, DEL, Ctrl-C and Ctrl-D once more. A
    // terminal in its usual cooked mode would translate, swallow or act on these, so they arrive
    // unchanged only when the port's settings turn such handling off.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    all.insert(all.end(), {0x0D, 0x0A, 0x11, 0x13, 0x7F, 0x03, 0x04});
    // Bytes written to the master go straight into the slave's input queue; a short write fails
    // the assertion.
    ASSERT_EQ(::write(pty.master, all.data(), all.size()), static_cast<ssize_t>(all.size()));
    EXPECT_EQ(ReadPort(port, all.size(), 100), all);

    // This command contains LF, DEL and CR, so it checks that output is not translated either, for
    // example LF into CR LF.
    const Bytes command = {0x55, 0x55, 0x0A, 0xCC, 0x8C, 0x66, 0x66, 0x80, 0x19, 0x7F, 0x0A, 0x0D};
    port.Write(command);
    EXPECT_EQ(pty.ReadMaster(command.size()), command);

    // The board goes away: the read reports it, and the caller closes.
    pty.CloseMaster();
    // With the master closed, the slave read fails, so ReadWaiting gives nullopt instead of an
    // empty read.
    EXPECT_FALSE(ReadPort(port, 1));
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    // A closed port answers a read with failure, not with an empty result.
    EXPECT_FALSE(port.ReadWaiting(999));
}

TEST(TermiosSerialPort, IsNotSharedButReopensWhileTheBoardHoldsTheLine)
{
    PtyPair pty;
    ASSERT_FALSE(pty.slave.empty());
    // The board emulator keeps the slave side open for the line to stay up.
    const int held = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    TermiosSerialPort port;
    std::string error;
    ASSERT_TRUE(port.Open(pty.slave, &error)) << error;
    if (::geteuid() != 0) {  // exclusive mode does not hold against root
        TermiosSerialPort second;
        // A second port object on the same path is refused while the first one holds it.
        EXPECT_FALSE(second.Open(pty.slave, &error));
    }
    port.Close();
    // Reopening succeeds even though `held` keeps the slave open the whole time, so closing the
    // port gives up its exclusive claim.
    EXPECT_TRUE(port.Open(pty.slave, &error)) << error;
    ::close(held);
}

TEST(TermiosSerialPort, RefusesWhatIsNoSerialDevice)
{
    TermiosSerialPort port;
    std::string error;
    EXPECT_FALSE(port.Open("/dev/velmora-no-such-device", &error));
    // The error names the path that could not be opened.
    EXPECT_NE(error.find("velmora-no-such-device"), std::string::npos);

    const ScratchFolder scratch("serial");
    const std::string path = scratch.File("plain-file");
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The plain file exists and is writable but is no terminal; Open refuses it and the port stays
    // closed.
    EXPECT_FALSE(port.Open(path, &error));
    EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace velmora
