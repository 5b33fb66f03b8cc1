/*
 * Builds a private folder tree for the end-to-end tests, installs copies of the built programs
 * into it, and starts them as child processes whose stderr goes to one log file each under the
 * root. The constructor does all the setup, and any failure leaves its message in error_ for
 * SetupError. Every start builds its environment with Environment and then spawns through the
 * private Start, which prepends the launcher and takes nextStderr. Bus queries run through AsUser
 * under busUser, and RunProgramsAs must come before any start whose program should run as that
 * user.
 */
#include "e2e/program_rig.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "analyzer/app/core/history_store.h"
#include "analyzer/app/core/record_store.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "tester/core/cod_file.h"
#include "tester/core/code_reception.h"
#include "tester/core/head_info.h"
#include "tester/core/key_grid.h"
#include "tester/core/text_field.h"

namespace velmora::test {

namespace fs = std::filesystem;

namespace {

// A hard link when the build lies on the same file system, else a copy: the
// program then finds its folder (and its ini files) in the rig.
bool Install(const std::string& from, const std::string& toDir, std::string* error)
{
    std::error_code ec;
    const fs::path to = fs::path(toDir) / fs::path(from).filename();
    // A hard link fails across file systems and also when the target already exists. The copy with
    // overwrite_existing then replaces the old file, which is what lets InstallVelmora refresh a
    // folder.
    fs::create_hard_link(from, to, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
    // ec was cleared before the copy, so the message is the copy's failure, not the link's.
    if (ec) *error = "cannot install " + from + ": " + ec.message();
    return !ec;
}

// Our ini files go beside the program; the rest the programs may need there.
const char* const kBesideVelmora[] = {"language.ini"};
const char* const kBesideTandrel[] = {"help.htm"};

// What the build put beside `program` of `names`, into `dir`.
template <size_t N>
bool Besides(const std::string& program, const std::string& dir, const char* const (&names)[N], std::string* error)
{
    // A name the build did not place beside the program is skipped; only a failed install stops
    // the loop.
    for (const char* name : names) {
        const fs::path file = fs::path(program).parent_path() / name;
        if (fs::exists(file) && !Install(file.string(), dir, error)) return false;
    }
    return true;
}

}  // namespace

BuiltPrograms BuiltPrograms::Find()
{
    return {VELMORA_PROGRAM_VELMORA, VELMORA_PROGRAM_TANDREL, VELMORA_PROGRAM_EMULATOR};
}

std::string BuiltPrograms::Missing() const
{
    // Checks in the order velmora, tandrel, emulator. An empty path yields "(not configured)"
    // instead of an empty string, so the caller's empty-means-complete check still sees it
    // missing.
    for (const std::string* p : {&velmora, &tandrel, &emulator})
        if (p->empty() || !fs::is_regular_file(*p)) return p->empty() ? std::string("(not configured)") : *p;
    return {};
}

bool WriteLayoutFile(const std::string& path, const std::vector<TaughtKey>& keys, std::string* error, int formHeight)
{
    IrTable table{};
    // Every slot is freed first, so the table holds only the keys given.
    for (int s = 0; s < kKeySlots; ++s) FreeSlot(table[static_cast<size_t>(s)]);
    for (const TaughtKey& key : keys) {
        // An out-of-range slot fails before anything is written.
        if (key.slot < 0 || key.slot >= kKeySlots) {
            *error = "no slot " + std::to_string(key.slot);
            return false;
        }
        // Ten keys to a row, clear of each other.
        PlaceKey(table, key.slot, 80 * (key.slot % 10), 24 * (key.slot / 10));
        TIrInfo& info = table[static_cast<size_t>(key.slot)];
        SetFieldText(info.FormatName, key.format, 50);
        info.CustomCode = key.customCode;
        info.KeyCode = key.keyCode;
    }
    THeadInfo head{};
    head.FormWidth = 900;
    head.FormHeight = formHeight;
    return WriteCodFile(path, head, table, error);
}

ProgramRig::ProgramRig(RigFolders folders, BuiltPrograms programs)
    : folders_(std::move(folders)), programs_(std::move(programs))
{
    // Each failure below returns at once with error_ set, leaving the later steps undone.
    if (scratch_.Path().empty()) {
        error_ = "cannot create a folder for the rig";
        return;
    }
    root_ = scratch_.Path();
    for (const std::string& sub :
         {folders_.velmora, folders_.tandrel, std::string("tools"), std::string("run"), std::string("run2"),
          std::string("run3"), std::string("home"), std::string("home/.config"), std::string("home/.cache"),
          std::string("home/.local")}) {
        std::error_code ec;
        fs::create_directories(fs::path(root_) / sub, ec);
        if (ec) {
            error_ = "cannot create " + root_ + "/" + sub + ": " + ec.message();
            return;
        }
    }
    // Qt and our bus both insist on a runtime folder closed to others.
    ::chmod((root_ + "/run").c_str(), 0700);
    ::chmod((root_ + "/run2").c_str(), 0700);
    ::chmod((root_ + "/run3").c_str(), 0700);

    // Missing programs leave error_ empty on purpose, so the fixture skips the test instead of
    // failing it.
    if (!programs_.Missing().empty()) return;  // the test reports it
    if (!InstallVelmora() || !Install(programs_.tandrel, TandrelDir(), &error_) ||
        !Install(programs_.emulator, root_ + "/tools", &error_))
        return;
    // Its result is not checked; a failed install still shows through error_, which Install
    // writes.
    Besides(programs_.tandrel, TandrelDir(), kBesideTandrel, &error_);
}

// Can be called again after setup: existing files are replaced through the copy's overwrite.
bool ProgramRig::InstallVelmora()
{
    std::error_code ec;
    fs::create_directories(VelmoraDir(), ec);
    if (ec) {
        error_ = "cannot create " + VelmoraDir() + ": " + ec.message();
        return false;
    }
    return Install(programs_.velmora, VelmoraDir(), &error_) &&
           Besides(programs_.velmora, VelmoraDir(), kBesideVelmora, &error_);
}

ProgramRig::~ProgramRig()
{
    // The body runs before members are destroyed, so every child is killed and reaped before
    // scratch_ removes the folders they ran in.
    velmora.Kill();
    secondVelmora.Kill();
    tandrel.Kill();
    secondTandrel.Kill();
    thirdTandrel.Kill();
    emulator.Kill();
}

std::vector<std::string> ProgramRig::Environment(const std::vector<std::string>& extra) const
{
    std::vector<std::string> set = {
        "XDG_RUNTIME_DIR=" + root_ + "/run",
        "HOME=" + root_ + "/home",
        "XDG_CONFIG_HOME=" + root_ + "/home/.config",
        "XDG_CACHE_HOME=" + root_ + "/home/.cache",
        "XDG_DATA_HOME=" + root_ + "/home/.local",
    };
    if (display.empty()) {
        set.push_back("QT_QPA_PLATFORM=offscreen");
    } else {
        set.push_back("QT_QPA_PLATFORM=xcb");
        set.push_back("DISPLAY=" + display);
    }
    // Caller extras come after the base set and pass to EnvironmentWith as overrides together with
    // it.
    set.insert(set.end(), extra.begin(), extra.end());
    // Nothing of the caller's own set-up may point the programs elsewhere.
    std::vector<std::string> removed = {"TANDREL_TRACE", "VELMORA_OPEN_PORT", "DISPLAY", "WAYLAND_DISPLAY",
                                        "DBUS_SESSION_BUS_ADDRESS"};
    // Removes VELMORA_COM1 through VELMORA_COM8 by name.
    for (int i = 1; i <= 8; ++i) removed.push_back("VELMORA_COM" + std::to_string(i));
    return EnvironmentWith(set, removed);
}

bool ProgramRig::Start(ChildProcess& child, const std::string& name, std::vector<std::string> argv,
                       const std::vector<std::string>& env, const std::string& workDir)
{
    SpawnOptions options;
    // Only the two programs go through the launcher; the emulator always starts directly.
    if (&child != &emulator) argv.insert(argv.begin(), launcher.begin(), launcher.end());
    options.argv = std::move(argv);
    options.env = env;
    options.workDir = workDir;
    options.stderrPath = root_ + "/" + name + ".log";
    // The swap moves nextStderr into this start's options and leaves nextStderr with the options'
    // default, so a descriptor set once serves exactly one program start.
    if (&child != &emulator) std::swap(options.stderrFd, nextStderr);
    options.user = user_;
    std::string error;
    // The child's error replaces any earlier error_, so Logs shows the latest failed start.
    if (!child.Start(options, &error)) {
        error_ = error;
        return false;
    }
    return true;
}

std::string ProgramRig::StartEmulator(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {root_ + "/tools/" + fs::path(programs_.emulator).filename().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!Start(emulator, "board_emulator", argv, Environment({}), root_)) return {};
    // The emulator's first stdout line is the pseudo-terminal path. The result is empty when the
    // start failed or no line came within kProgramWait.
    return emulator.ReadLine(kProgramWait).value_or("");
}

bool ProgramRig::StartTandrel(const std::string& layout, const std::string& tracePath)
{
    return StartTandrel(tandrel, "tandrel", root_ + "/run", layout, tracePath);
}

bool ProgramRig::StartSecondTandrel(const std::string& layout, const std::string& tracePath)
{
    return StartTandrel(secondTandrel, "second-tandrel", root_ + "/run2", layout, tracePath);
}

bool ProgramRig::StartThirdTandrel(const std::string& layout, const std::string& tracePath)
{
    return StartTandrel(thirdTandrel, "third-tandrel", root_ + "/run3", layout, tracePath);
}

bool ProgramRig::StartTandrel(ChildProcess& child, const std::string& name, const std::string& runDir,
                              const std::string& layout, const std::string& tracePath)
{
    std::vector<std::string> argv = {TandrelDir() + "/" + fs::path(programs_.tandrel).filename().string()};
    if (!layout.empty()) argv.push_back(layout);
    std::vector<std::string> extra;
    if (!tracePath.empty()) extra.push_back("TANDREL_TRACE=" + tracePath);
    std::vector<std::string> env = Environment(extra);
    // Environment always points XDG_RUNTIME_DIR at root/run, so it is rewritten here.
    // StartSecondTandrel passes root/run2, which puts that Tandrel's bus at SecondBusDir.
    for (std::string& e : env)
        if (e.rfind("XDG_RUNTIME_DIR=", 0) == 0) e = "XDG_RUNTIME_DIR=" + runDir;
    return Start(child, name, argv, env, TandrelDir());
}

bool ProgramRig::StartVelmora(const std::string& pty) { return StartVelmora(velmora, "velmora", pty, "run"); }

bool ProgramRig::StartSecondVelmora(const std::string& pty, bool ownSession)
{
    return StartVelmora(secondVelmora, "second-velmora", pty, ownSession ? "run2" : "run");
}

bool ProgramRig::StartVelmora(ChildProcess& child, const std::string& name, const std::string& pty,
                              const std::string& runtimeDir)
{
    const std::vector<std::string> argv = {VelmoraDir() + "/" + fs::path(programs_.velmora).filename().string()};
    std::vector<std::string> extra;
    // Without a pty, neither variable is added, so Velmora starts with no port.
    if (!pty.empty()) extra = {"VELMORA_COM1=" + pty, "VELMORA_OPEN_PORT=1"};
    std::vector<std::string> env = Environment(extra);
    for (std::string& e : env)
        if (e.rfind("XDG_RUNTIME_DIR=", 0) == 0) e = "XDG_RUNTIME_DIR=" + root_ + "/" + runtimeDir;
    return Start(child, name, argv, env, VelmoraDir());
}

bool ProgramRig::RunProgramsAs(int user)
{
    const auto uid = static_cast<uid_t>(user);
    std::error_code ec;
    // Each folder and everything beneath it is handed over. The loop stops at the first chown or
    // iteration error.
    for (const char* sub : {"run", "run2", "run3", "home"}) {
        const fs::path top = fs::path(root_) / sub;
        bool ok = ::chown(top.c_str(), uid, uid) == 0;
        for (auto it = fs::recursive_directory_iterator(top, ec); ok && !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            ok = ::chown(it->path().c_str(), uid, uid) == 0;
        if (!ok || ec) {
            error_ = "cannot hand " + top.string() + " to user " + std::to_string(user);
            return false;
        }
    }
    // 0755 lets the user traverse root to reach the handed-over folders. The program folders keep
    // their owner, so the user still cannot write there.
    if (::chmod(root_.c_str(), 0755) != 0) {
        error_ = "cannot open " + root_ + " to user " + std::to_string(user);
        return false;
    }
    // A TMPDIR inside a private folder keeps the rig out of the user's reach.
    const std::optional<std::string> reach =
        RunAs(user, [&] { return ::access(root_.c_str(), X_OK) == 0 ? std::string() : std::strerror(errno); });
    if (reach != std::optional<std::string>("")) {
        error_ = root_ + " is out of reach of user " + std::to_string(user) + ": " + reach.value_or("no such user") +
                 " (set TMPDIR to a folder every account may enter)";
        return false;
    }
    // Both fields change only after every step succeeded, so a failure leaves the rig starting
    // programs as before.
    user_ = user;
    busUser = user;
    return true;
}

namespace {

// `probe` in a child running as `user` (-1: here): its answer comes back as text.
std::optional<int64_t> AsUser(int user, const std::function<std::optional<int64_t>()>& probe)
{
    // The result is encoded as "=N", so an empty reply means no result. For example, 1 travels as
    // "=1" and decodes back to 1, while nullopt becomes "" and fails the size check.
    const std::optional<std::string> reply = RunAs(user, [&] {
        const std::optional<int64_t> result = probe();
        return result ? "=" + std::to_string(*result) : std::string();
    });
    if (!reply || reply->size() < 2 || reply->front() != '=') return std::nullopt;
    return std::strtoll(reply->c_str() + 1, nullptr, 10);
}

}  // namespace

std::optional<int64_t> ProgramRig::Send(const std::string& title, uint32_t dwData, const std::vector<uint8_t>& data,
                                        int timeoutMs, const std::string& busDir) const
{
    // An empty busDir means the first Tandrel's bus under root/run.
    const std::string dir = busDir.empty() ? BusDir() : busDir;
    return AsUser(busUser, [&] { return SendCopyData(dir, title, dwData, data, BusSenderId(), timeoutMs); });
}

bool ProgramRig::LetVelmoraPoll(int polls) const
{
    for (int i = 0; i < polls; ++i) {
        // 25 ms is longer than the 10 ms port poll described in the header. The empty message must
        // then be answered with 0; no answer or any other value ends the wait with false.
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (Send(kAnalyzerTitle, 0, {}) != std::optional<int64_t>(0)) return false;
    }
    return true;
}

bool ProgramRig::Pass(const std::vector<uint8_t>& code, int passes, const std::string& busDir) const
{
    for (int i = 0; i < passes; ++i) {
        // There is no pause before the first send. Each later send waits kPassHoldMs + 100 ms, so
        // it falls outside the previous pass's hold.
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kPassHoldMs + 100));
        // Only an unanswered send (nullopt) fails; any answer value counts as delivered.
        if (!Send(kTesterTitle, 0, code, 2000, busDir)) return false;
    }
    return true;
}

int ProgramRig::HistoryCount() const
{
    THistoryStore history;
    // Reads the history store from Velmora's program folder, where the program left it.
    history.Assign(ReadStoreFile(VelmoraDir() + "/" + kHistoryFileName).Data);
    return history.Count();
}

bool ProgramRig::WaitForBusWindow(const std::string& title, std::chrono::milliseconds timeout,
                                  const std::string& busDir) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string dir = busDir.empty() ? BusDir() : busDir;
    const auto exists = [&] {
        return AsUser(busUser, [&] { return std::optional<int64_t>(BusWindowExists(dir, title) ? 1 : 0); });
    };
    // A probe that fails (nullopt) is treated like a missing window and retried. The deadline is
    // checked only after a miss, so at least one probe always runs.
    while (exists() != std::optional<int64_t>(1)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string ProgramRig::Logs() const
{
    std::ostringstream out;
    if (!error_.empty()) out << "--- rig: " << error_ << "\n";
    // These names match those the Start calls give, and a log that was never written is skipped.
    for (const char* name :
         {"board_emulator", "tandrel", "second-tandrel", "third-tandrel", "velmora", "second-velmora"}) {
        std::ifstream in(root_ + "/" + name + ".log");
        if (!in) continue;
        out << "--- " << name << " stderr:\n" << in.rdbuf() << "\n";
    }
    return out.str();
}

}  // namespace velmora::test
