// Both programs and the board emulator as processes, each program in a
// folder of its own (its ini files and stores beside it), with a private bus
// folder, home and runtime folder, on Qt's offscreen platform or an X display
// given. Everything is removed and every process killed when the rig goes.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "e2e/program_wait.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"
#include "tester/core/ir_info.h"

namespace velmora::test {

// The built programs; empty when the build did not make them.
struct BuiltPrograms {
    std::string velmora;
    std::string tandrel;
    std::string emulator;
    static BuiltPrograms Find();
    // The first missing program's path, empty when all are there.
    std::string Missing() const;
};

// A key taught a code, at a place of its own on the grid.
struct TaughtKey {
    int slot;
    std::string format;
    int32_t customCode;
    int32_t keyCode;
};
// Writes a *.cod layout of these keys (the tester's own file writer), for a
// window of 900 x `formHeight` (at 400 the tool panel's lowest controls, the
// counter's "清除" among them, are cut off).
bool WriteLayoutFile(const std::string& path, const std::vector<TaughtKey>& keys, std::string* error,
                     int formHeight = 400);

// The names of the programs' folders in the rig: bytes, as any folder's
// (one unzipped from Chinese Windows is named in GBK). One name for both
// puts the two programs in one folder.
struct RigFolders {
    std::string velmora = "velmora";
    std::string tandrel = "tandrel";
};

class ProgramRig {
public:
    // Copies of `programs` run in the rig, the board emulator's too, in
    // the folders named.
    explicit ProgramRig(RigFolders folders = {}, BuiltPrograms programs = BuiltPrograms::Find());
    ~ProgramRig();
    ProgramRig(const ProgramRig&) = delete;
    ProgramRig& operator=(const ProgramRig&) = delete;

    // Empty when the folders and program copies are in place.
    const std::string& SetupError() const { return error_; }

    const std::string& Root() const { return root_; }
    std::string VelmoraDir() const { return root_ + "/" + folders_.velmora; }
    std::string TandrelDir() const { return root_ + "/" + folders_.tandrel; }
    std::string BusDir() const { return root_ + "/run/velmora-bus"; }
    // The bus of the second Tandrel, which runs with a runtime folder of its
    // own (another session of the same user) from the same program folder.
    std::string SecondBusDir() const { return root_ + "/run2/velmora-bus"; }
    // The bus of a third Tandrel, in a third session.
    std::string ThirdBusDir() const { return root_ + "/run3/velmora-bus"; }
    std::string TandrelIni() const { return TandrelDir() + "/Tandrel.ini"; }

    // Makes VelmoraDir() (when missing) and puts Velmora and what it needs
    // beside it there again: a fresh copy of the program folder.
    bool InstallVelmora();

    // The board emulator with these arguments after the program name; the
    // pseudo-terminal it printed, empty when it did not start.
    std::string StartEmulator(const std::vector<std::string>& args);
    // Tandrel with `layout` on its command line (none when empty) and
    // TANDREL_TRACE=`tracePath` (none when empty).
    bool StartTandrel(const std::string& layout, const std::string& tracePath);
    // A second Tandrel from the same program folder, as StartTandrel, on
    // SecondBusDir.
    bool StartSecondTandrel(const std::string& layout, const std::string& tracePath);
    // A third, as the second, on ThirdBusDir.
    bool StartThirdTandrel(const std::string& layout, const std::string& tracePath);
    // Velmora with COM1 on `pty` and its sampling switch pressed at start;
    // with no `pty`, without a port.
    bool StartVelmora(const std::string& pty);
    // A second Velmora from the same program folder, as StartVelmora; with
    // `ownSession`, in another session of the same user, as the second
    // Tandrel: on SecondBusDir().
    bool StartSecondVelmora(const std::string& pty, bool ownSession = false);

    // From now on the programs start as `user` (see SpawnOptions), with the
    // rig's home and runtime folders handed to it and the rig open to it; the
    // programs' own folders stay ours, so it cannot write there. Every
    // program runs from its copy in the rig, which that user reaches however
    // closed the build folder is. False with SetupError when that cannot be
    // done.
    bool RunProgramsAs(int user);

    // Lets Velmora's window take what the line has brought before a test ends
    // it: `polls` times a pause longer than its 10 ms poll of the port, then an
    // empty message it must answer on the bus, so the window has polled at
    // least that often since. A frame a poll finds is handled by the next one,
    // so a loaded machine slows this down instead of cutting frames off.
    bool LetVelmoraPoll(int polls) const;

    // Sends `code` `passes` times to the Tandrel on the private bus (or on
    // `busDir`) whose layout has that one key, so that each is a pass: the
    // next goes past the pass hold of the one before, which runs from the
    // pass, handled before its answer came. False when one went unanswered.
    bool Pass(const std::vector<uint8_t>& code, int passes, const std::string& busDir = "") const;

    // The records of the history that Velmora left in its program folder.
    int HistoryCount() const;

    // True once a window of that title answers on the private bus (or on
    // `busDir`).
    bool WaitForBusWindow(const std::string& title, std::chrono::milliseconds timeout,
                          const std::string& busDir = "") const;
    // One message to a window on the private bus (or on `busDir`), as
    // SendCopyData.
    std::optional<int64_t> Send(const std::string& title, uint32_t dwData, const std::vector<uint8_t>& data,
                                int timeoutMs = 2000, const std::string& busDir = "") const;

    // The account the rig talks on the bus as (-1: its own). The bus takes
    // peers of its folder's owner only, so a rig whose programs run as another
    // account talks to them as that account, from a forked child.
    // RunProgramsAs sets it.
    int busUser = -1;

    // A command the two programs are started through, as in
    // {"/usr/bin/prlimit", "--fsize=16384:16384", "--"}; empty: none. The
    // account they run as is RunProgramsAs's.
    std::vector<std::string> launcher;

    // An X display (":N") the two programs show their windows on; empty:
    // Qt's offscreen platform.
    std::string display;

    // A descriptor the next program started writes its stderr to instead of
    // its log (a pipe whose reader has gone, say); -1: its log. Taken by
    // that start.
    int nextStderr = -1;

    ChildProcess emulator;
    ChildProcess tandrel;
    ChildProcess secondTandrel;
    ChildProcess thirdTandrel;
    ChildProcess velmora;
    ChildProcess secondVelmora;

    // The programs' stderr, for a failing test's message, after the rig's
    // own error when it has one (a program it could not start).
    std::string Logs() const;

private:
    bool Start(ChildProcess& child, const std::string& name, std::vector<std::string> argv,
               const std::vector<std::string>& env, const std::string& workDir);
    bool StartVelmora(ChildProcess& child, const std::string& name, const std::string& pty,
                      const std::string& runtimeDir);
    // A Tandrel from the program folder with XDG_RUNTIME_DIR `runDir`.
    bool StartTandrel(ChildProcess& child, const std::string& name, const std::string& runDir,
                      const std::string& layout, const std::string& tracePath);
    std::vector<std::string> Environment(const std::vector<std::string>& extra) const;

    RigFolders folders_;
    BuiltPrograms programs_;
    // Closed to others until RunProgramsAs opens it.
    ScratchFolder scratch_{"velmora-e2e", 0700};
    std::string root_;
    std::string error_;
    int user_ = -1;
};

}  // namespace velmora::test
