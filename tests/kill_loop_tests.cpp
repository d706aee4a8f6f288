// The kill loop: a real program plays a race weekend with the stand-in sim
// and is killed, with its sim, at a random moment; then it is started again
// and plays the weekend to its end. stinta_b plays headless from its key
// script, the window programs offscreen with their buttons pressed
// unattended (STINTOR_BUTTONS) and their boxes answered (STINTOR_BOXES).
// After every kill the race number must have moved on once, race.cfg and
// every car file must hold their bytes from before the season, and every
// file of the utility and the sim directory (the season table, the reports,
// the page, the settings, the sim's files) must be as an uninterrupted
// weekend left it, with no other file beside them.
//
// A shard of its own kills stintor_report --new-season at random moments
// after a weekend of stinta_b, then starts stintor_report: afterwards the
// folder must hold either the old season, whole and live with the sim's
// results in the sim directory, or the new one started with the past season
// whole in seasons\01, the sim's results in seasons\01\sim.
//
// On POSIX systems the program runs in a process group of its own and the
// kill is SIGKILL to the group; on Windows it runs in a job object and the
// kill is TerminateJobObject, which ends the sim the program started too.
//
// STINTOR_KILLS sets the kills per shard (default 60, 15 in the sanitizer
// build, 20 under wine), STINTOR_KILL_SEED the first seed; scripts/kill-loop
// runs many more.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/build_config.h"
#include "report/report.h"
#include "tests/dos_weekend.h"

namespace stintor::dos::test {
namespace {

using stintor::test::ReadBytes;
using stintor::test::ReadText;
using stintor::test::Windows;
using stintor::test::WriteText;
using Clock = std::chrono::steady_clock;
using Environment = std::vector<std::pair<std::string, std::string>>;

constexpr std::uint8_t RaceNumberOffset = 0x5A;

// A program of the loop and what plays its weekend.
struct LoopedProgram {
  const char* name;
  const char* program;
  const BuildConfig* config;
  bool menuScreen;  // keys for stinta_b, buttons for a window program
  int shards;
  int killsPerShard;
  // The whole weekend. stinta_b types a parameter for the sim, which plays
  // qualifying or race by it: a run that starts again after a kill finds the
  // other session's files in the sim directory.
  const char* weekend;
};

// Under wine every process start takes a good part of a second: one shard.
const LoopedProgram programs[] = {
    {"stinta_b", STINTA_B_PROGRAM, &StintaBConfig, true, Windows ? 1 : 4, STINTOR_KILLS_PER_SHARD,
     " 1 q\r  y r\r  Y  "},
#ifdef STINTORW_PROGRAM
    {"stintorw", STINTORW_PROGRAM, &StintorwConfig, false, 2, STINTOR_KILLS_PER_SHARD,
     "Qualification session,OK,Race session,OK,Standings,OK"},
    {"stintorb", STINTORB_PROGRAM, &StintorbConfig, false, 1, STINTOR_KILLS_PER_SHARD,
     "Qualification session,OK,Race session,OK,Standings,OK"},
#endif
};

// A program of the loop with whatever it starts, which Kill ends together.
// Its standard output is dropped, its standard error goes to a file.
class Child {
 public:
  Child(const char* program, const fs::path& folder, const Environment& environment,
        const std::string& errorFile);
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();
  // Waits for the program's end as long as the delay; true when it ended.
  bool EndsWithin(std::chrono::microseconds delay);
  // Waits for the program's end: its exit status, -1 when it did not exit.
  int Wait();
  // Ends the program and everything it started; returns once all are gone,
  // so none holds the folder's lock for the next start.
  void Kill();
  // Ends the program alone, as a crash would: what it started runs on.
  void KillProgram();
  // Waits until what the program started is gone too.
  void WaitForWhatItStarted();

 private:
#ifdef _WIN32
  HANDLE job_ = nullptr;
  HANDLE process_ = nullptr;
#else
  pid_t pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
#endif
};

#ifdef _WIN32
Child::Child(const char* program, const fs::path& folder, const Environment& environment,
             const std::string& errorFile)
    : job_(CreateJobObjectA(nullptr, nullptr)) {
  // A test that fails half-way leaves no sim running.
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  // The child takes its variables from this process.
  for (const auto& [name, value] : environment) stintor::test::SetEnv(name.c_str(), value.c_str());
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE out = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherited, OPEN_EXISTING, 0, nullptr);
  const HANDLE err = CreateFileA(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                 CREATE_ALWAYS, 0, nullptr);
  // It inherits its two output handles and nothing else of this process's
  // (the test run's own output among them), so nothing it leaves behind
  // keeps the test run waiting.
  HANDLE inheritedHandles[] = {out, err};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributes(size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  InitializeProcThreadAttributeList(list, 1, 0, &size);
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inheritedHandles,
                            sizeof inheritedHandles, nullptr, nullptr);
  STARTUPINFOEXA startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdOutput = out;
  startup.StartupInfo.hStdError = err;
  startup.lpAttributeList = list;
  std::string line = "\"" + std::string(program) + "\"";
  PROCESS_INFORMATION child{};
  // Suspended until it is in the job, so whatever it starts is in it too.
  if (CreateProcessA(program, line.data(), nullptr, nullptr, TRUE,
                     CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                     folder.string().c_str(), &startup.StartupInfo, &child)) {
    AssignProcessToJobObject(job_, child.hProcess);
    ResumeThread(child.hThread);
    CloseHandle(child.hThread);
    process_ = child.hProcess;
  }
  DeleteProcThreadAttributeList(list);
  CloseHandle(out);
  CloseHandle(err);
}

Child::~Child() {
  if (process_ != nullptr) CloseHandle(process_);
  CloseHandle(job_);
}

bool Child::EndsWithin(std::chrono::microseconds delay) {
  const auto milliseconds = static_cast<DWORD>(delay.count() / 1000);
  return process_ == nullptr || WaitForSingleObject(process_, milliseconds) == WAIT_OBJECT_0;
}

int Child::Wait() {
  if (process_ == nullptr) return -1;
  WaitForSingleObject(process_, INFINITE);
  DWORD status = 0;
  return GetExitCodeProcess(process_, &status) ? static_cast<int>(status) : -1;
}

void Child::Kill() {
  // A process whose start was under way as the job ended joins the job
  // without being ended (wine ends only the processes already running), so
  // the job is ended again until nothing is left in it.
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION job{};
  for (int i = 0; i < 5000; ++i) {
    TerminateJobObject(job_, 1);
    if (!QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &job, sizeof job,
                                   nullptr) ||
        job.ActiveProcesses == 0) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Wait();
}

void Child::KillProgram() {
  TerminateProcess(process_, 1);
  Wait();
}

void Child::WaitForWhatItStarted() {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION job{};
  for (int i = 0; i < 20000; ++i) {
    if (!QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &job, sizeof job,
                                   nullptr) ||
        job.ActiveProcesses == 0) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
#else
// In a process group of its own, so one kill takes its sim too.
Child::Child(const char* program, const fs::path& folder, const Environment& environment,
             const std::string& errorFile)
    : pid_(::fork()) {
  if (pid_ == 0) {
    ::setpgid(0, 0);
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::freopen("/dev/null", "w", stdout);
    ::freopen(errorFile.c_str(), "w", stderr);
    ::execl(program, program, static_cast<char*>(nullptr));
    ::_exit(121);
  }
  ::setpgid(pid_, pid_);
}

Child::~Child() = default;

bool Child::EndsWithin(std::chrono::microseconds delay) {
  const auto end = Clock::now() + delay;
  while (!ended_ && Clock::now() < end) {
    ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
    if (!ended_) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return ended_;
}

int Child::Wait() {
  while (!ended_) {
    ended_ = ::waitpid(pid_, &status_, 0) == pid_ || errno != EINTR;
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void Child::Kill() {
  ::kill(-pid_, SIGKILL);
  Wait();
  // A sim started between fork and exec holds the program's descriptors,
  // the folder's lock among them, until it is gone too.
  WaitForWhatItStarted();
}

void Child::KillProgram() {
  ::kill(pid_, SIGKILL);
  Wait();
}

// Its process group ends with the last process in it. (A process ended but
// not yet reaped by its new parent holds no descriptor: the wait is bounded.)
void Child::WaitForWhatItStarted() {
  for (int i = 0; i < 5000 && ::kill(-pid_, 0) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
#endif

struct Shard {
  const LoopedProgram* program;
  int number;
};
// Names the shard in test listings.
void PrintTo(const Shard& shard, std::ostream* out) {
  *out << shard.program->name << " shard " << shard.number;
}

std::vector<Shard> Shards() {
  std::vector<Shard> shards;
  for (const LoopedProgram& program : programs) {
    for (int i = 0; i < program.shards; ++i) shards.push_back({&program, i});
  }
  return shards;
}

int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// Every file under the folders, by its path, with its bytes.
using Tree = std::map<std::string, std::string>;

Tree FilesUnder(const std::vector<fs::path>& folders) {
  Tree tree;
  for (const fs::path& folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_directory()) tree[entry.path().string()] = ReadText(entry.path());
    }
  }
  return tree;
}

// The files that are not as expected, one a line; empty when all are.
std::string Differences(const Tree& expected, const Tree& found) {
  std::string said;
  for (const auto& [name, bytes] : expected) {
    const auto it = found.find(name);
    if (it == found.end()) {
      said += "missing " + name + "\n";
    } else if (it->second != bytes) {
      said += "changed " + name + "\n";
    }
  }
  for (const auto& [name, bytes] : found) {
    if (!expected.contains(name)) said += "left behind " + name + "\n";
  }
  return said;
}

// A weekend of a program of the loop, and its runs.
class LoopWeekend {
 protected:
  explicit LoopWeekend(const LoopedProgram& program) : looped(program) {
    // On Windows the weekend's start file picks the session's script by the
    // parameter stinta_b types.
#ifndef _WIN32
    // The window programs pass the sim nothing: their box log tells the
    // session, as the start message just shown is its last line.
    WriteText(w.ws.sim / "nascar.exe",
              "#!/bin/sh\n"
              "if [ \"$1\" = q ] || tail -n 1 \"$STINTOR_BOXES\" 2>/dev/null | "
              "grep -q "
              "'Please qualify'; then s=qual; else s=race; fi\n"
              "STINTOR_SIM_SCRIPT=\"" +
                  w.dir.path().string() + "/$s.txt\" exec \"" STINTOR_SIM_PROGRAM "\" \"$@\"\n");
    fs::permissions(w.ws.sim / "nascar.exe", fs::perms::owner_all);
#endif
    w.ws.WriteSettings(std::string(looped.config->settingsFileName), 1, w.ws.StartFileDos());
    w.SimQualifies(std::string(looped.config->qualSaveFileName));
    w.SimRaces();
    pristine = w.dir.path() / "pristine";
    for (const fs::path& part : {w.ws.util, w.ws.sim}) {
      fs::create_directories(pristine);
      fs::copy(part, pristine / part.filename(), fs::copy_options::recursive);
    }
    simFilesBefore = SimFilesSnapshot(w.ws);
    // Restore replaces the utility folder, which Windows keeps while it is
    // the current one; each run is started in it.
    fs::current_path(w.dir.path());
  }

  void Restore() {
    for (const fs::path& part : {w.ws.util, w.ws.sim}) {
      fs::remove_all(part);
      fs::copy(pristine / part.filename(), part, fs::copy_options::recursive);
    }
  }

  Child Start(const std::string& input) { return Start(looped, input); }
  Child Start(const LoopedProgram& program, const std::string& input) {
    const std::string keyFile = (w.dir.path() / "keys").string();
    WriteText(keyFile, input);
    const std::string boxes = (w.dir.path() / "boxes.log").string();
    fs::remove(boxes);
    Environment environment;
    if (program.menuScreen) {
      environment = {{"STINTA_SCREEN", (w.dir.path() / "screens").string()},
                     {"STINTA_KEYS", keyFile},
                     {"STINTA_NO_PAUSE", "1"}};
    } else {
      environment = {
          {"QT_QPA_PLATFORM", "offscreen"}, {"STINTOR_BOXES", boxes}, {"STINTOR_BUTTONS", input}};
    }
    return Child(program.program, w.ws.util, environment, StandardError());
  }

  // Runs until the program ends or the delay is up; true when it was killed.
  bool RunAndKillAfter(const std::string& input, std::chrono::microseconds delay) {
    Child child = Start(input);
    if (child.EndsWithin(delay)) return false;
    child.Kill();
    return true;
  }

  std::uint8_t SettingsByte() const {
    return ReadBytes(w.ws.util / looped.config->settingsFileName).at(0);
  }
  Tree Files() const { return FilesUnder({w.ws.util, w.ws.sim}); }
  std::string StandardError() const { return (w.dir.path() / "stderr.txt").string(); }

  const LoopedProgram& looped;
  DosWeekend w;
  fs::path pristine;
  std::string simFilesBefore;
};

class KillLoop : public ::testing::TestWithParam<Shard>, public LoopWeekend {
 protected:
  KillLoop() : LoopWeekend(*GetParam().program) {}
};

TEST_P(KillLoop, EveryKillLeavesTheWeekendAsAnUninterruptedOneLeftIt) {
  // The uninterrupted weekend: its files, and how long it takes.
  const auto started = Clock::now();
  ASSERT_EQ(Start(looped.weekend).Wait(), 0) << ReadText(StandardError());
  const auto weekend =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  const std::string table = ReadText(w.ws.util / looped.config->pointsTableName);
  ASSERT_EQ(SettingsByte(), 2 + RaceNumberOffset);
  ASSERT_EQ(SimFilesSnapshot(w.ws), simFilesBefore);
  const Tree files = Files();
  ASSERT_TRUE(files.contains((w.ws.util / "01stand.stn").string()));
  ASSERT_TRUE(files.contains((w.ws.util / "season.html").string()));

  const int kills = EnvNumber("STINTOR_KILLS", looped.killsPerShard);
  const auto seed =
      static_cast<std::uint32_t>(EnvNumber("STINTOR_KILL_SEED", 20261230) + GetParam().number);
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> moment(0, weekend.count());
  int interrupted = 0;
  for (int k = 0; k < kills; ++k) {
    Restore();
    const std::chrono::microseconds delay(moment(random));
    if (RunAndKillAfter(looped.weekend, delay)) ++interrupted;
    // A normal start, then the whole weekend; stinta_b takes one more key
    // for a box about what was put back (the menu ignores it otherwise). A
    // start after the race was counted opens race 2, whose track is not
    // there, and ends.
    const std::string restart =
        looped.menuScreen ? " " + std::string(looped.weekend) : std::string(looped.weekend);
    const int status = Start(restart).Wait();
    const std::string where =
        std::string(looped.name) + ", seed " + std::to_string(seed) + ", kill " +
        std::to_string(k) + " after " + std::to_string(delay.count()) + " us, restart status " +
        std::to_string(status) + ", its standard error:\n" + ReadText(StandardError());
    ASSERT_EQ(SettingsByte(), 2 + RaceNumberOffset) << where;
    ASSERT_EQ(ReadText(w.ws.util / looped.config->pointsTableName), table) << where;
    ASSERT_EQ(SimFilesSnapshot(w.ws), simFilesBefore) << where;
    ASSERT_FALSE(fs::exists(w.ws.util / "stintor.jnl")) << where;
    ASSERT_FALSE(fs::exists(w.ws.util / looped.config->tempTableName)) << where;
    ASSERT_EQ(Differences(files, Files()), "") << where;
  }
  std::printf("kill loop %s shard %d: %d of %d runs killed, weekend %lld us\n", looped.name,
              GetParam().number, interrupted, kills, static_cast<long long>(weekend.count()));
}

// A program killed while its sim runs, which runs on (on Windows a child
// lives on when its parent dies): until that sim has ended, every start of
// a program on the folder, stintor_report's and its new season's too, is
// refused with words of its own and changes nothing; then the next start
// puts the sim's files back and plays the weekend as if nothing had been.
class OutlivingSim : public ::testing::TestWithParam<const LoopedProgram*>, public LoopWeekend {
 protected:
  OutlivingSim() : LoopWeekend(*GetParam()) {}
};

TEST_P(OutlivingSim, StopsEveryStartUntilItHasEnded) {
  ASSERT_EQ(Start(looped.weekend).Wait(), 0) << ReadText(StandardError());
  const Tree uninterrupted = Files();
  Restore();

  // The qualifying's sim says that it runs, then waits for its player.
  w.QualifyingScript("record started.txt\nwait-for quit.txt\n");
  const fs::path started = w.dir.path() / "started.txt";
  Child killed = Start(looped.weekend);
  for (int i = 0;
       i < 1000 && !fs::exists(started) && !killed.EndsWithin(std::chrono::milliseconds(50)); ++i) {
  }
  ASSERT_TRUE(fs::exists(started)) << ReadText(StandardError());
  killed.KillProgram();
  const Tree left = Files();
  ASSERT_TRUE(left.contains((w.ws.util / "stintor.jnl").string()));

  for (const LoopedProgram& program : programs) {
    // A start that went on would wait for the sim it started.
    Child refused = Start(program, program.weekend);
    if (!refused.EndsWithin(std::chrono::seconds(30))) {
      refused.Kill();
      ADD_FAILURE() << program.name << " was not refused";
    }
    EXPECT_NE(refused.Wait(), 0) << program.name;
    if (!program.menuScreen) {
      EXPECT_NE(ReadText(w.dir.path() / "boxes.log")
                    .find("|error|ok|The sim of the last run is still running !\\n"
                          "Close it first, then start the util again !\n"),
                std::string::npos)
          << program.name;
    }
    EXPECT_EQ(Differences(left, Files()), "") << program.name;
  }
  const std::vector<std::string> reportRuns[] = {{}, {"--check"}, {"--new-season"}};
  for (const std::vector<std::string>& args : reportRuns) {
    const stintor::test::ProgramRun run = stintor::test::RunProgram(
        STINTOR_REPORT_PROGRAM, args, w.dir.path(), {w.ws.util, {}, false});
    EXPECT_EQ(run.status, report::ExitInUse) << run.err;
    EXPECT_EQ(run.err,
              "stintor_report: the sim of the last run is still running; close it first, nothing "
              "was changed\n");
    EXPECT_EQ(Differences(left, Files()), "") << run.err;
  }

  WriteText(w.dir.path() / "quit.txt", "");
  killed.WaitForWhatItStarted();
  w.SimQualifies(std::string(looped.config->qualSaveFileName));
  const std::string restart =
      looped.menuScreen ? " " + std::string(looped.weekend) : std::string(looped.weekend);
  ASSERT_EQ(Start(restart).Wait(), 0) << ReadText(StandardError());
  EXPECT_EQ(SimFilesSnapshot(w.ws), simFilesBefore);
  EXPECT_EQ(Differences(uninterrupted, Files()), "");
}

std::vector<const LoopedProgram*> EachProgram() {
  std::vector<const LoopedProgram*> each;
  for (const LoopedProgram& program : programs) each.push_back(&program);
  return each;
}

INSTANTIATE_TEST_SUITE_P(Programs, OutlivingSim, ::testing::ValuesIn(EachProgram()),
                         [](const ::testing::TestParamInfo<const LoopedProgram*>& program) {
                           return std::string(program.param->name);
                         });

#ifndef _WIN32
// The season after a weekend of stinta_b; --before-end, as the calendar
// has a race more. (POSIX only: it forks and kills stintor_report itself.)
class NewSeasonKillLoop : public ::testing::Test {
 protected:
  NewSeasonKillLoop() {
    WriteText(w.ws.sim / "nascar.exe",
              "#!/bin/sh\nif [ \"$1\" = q ]; then s=qual; else s=race; fi\n"
              "STINTOR_SIM_SCRIPT=\"" +
                  w.dir.path().string() + "/$s.txt\" exec \"" STINTOR_SIM_PROGRAM "\" \"$@\"\n");
    fs::permissions(w.ws.sim / "nascar.exe", fs::perms::owner_all);
    w.ws.WriteSettings("stinta.ini", 1, w.ws.StartFileDos());
    w.SimQualifies();
    w.SimRaces();
    pristine = w.dir.path() / "pristine";
    fs::create_directories(pristine);
  }

  // Runs a program in the utility folder in a process group of its own;
  // true when it was killed before it ended.
  bool Run(const std::vector<const char*>& args, std::optional<std::chrono::microseconds> killAfter,
           int* status = nullptr) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      if (::chdir(w.ws.util.c_str()) != 0) ::_exit(120);
      ::setenv("STINTA_SCREEN", (w.dir.path() / "screens").c_str(), 1);
      ::setenv("STINTA_KEYS", (w.dir.path() / "keys").c_str(), 1);
      ::setenv("STINTA_NO_PAUSE", "1", 1);
      ::freopen("/dev/null", "w", stdout);
      ::freopen((w.dir.path() / "stderr.txt").c_str(), "w", stderr);
      std::vector<char*> argv;
      for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
      argv.push_back(nullptr);
      ::execv(args[0], argv.data());
      ::_exit(121);
    }
    ::setpgid(pid, pid);
    int raw = 0;
    bool killed = false;
    if (killAfter) {
      const auto end = Clock::now() + *killAfter;
      while (Clock::now() < end && ::waitpid(pid, &raw, WNOHANG) != pid) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      if (Clock::now() >= end) {
        ::kill(-pid, SIGKILL);
        killed = true;
      }
    }
    if (!killAfter || killed) {
      while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
      }
    }
    if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return killed;
  }

  // The utility folder and the sim's, whose results go with the season.
  void Save() {
    fs::copy(w.ws.util, pristine / "util", fs::copy_options::recursive);
    fs::copy(w.ws.sim, pristine / "sim", fs::copy_options::recursive);
  }
  void Restore() {
    fs::remove_all(w.ws.util);
    fs::remove_all(w.ws.sim);
    fs::copy(pristine / "util", w.ws.util, fs::copy_options::recursive);
    fs::copy(pristine / "sim", w.ws.sim, fs::copy_options::recursive);
  }
  Tree Files() const { return FilesUnder({w.ws.util, w.ws.sim}); }

  DosWeekend w;
  fs::path pristine;
};

TEST_F(NewSeasonKillLoop, EveryKillLeavesTheOldSeasonOrTheNewOneWithThePastSeasonWhole) {
  WriteText(w.dir.path() / "keys", " 1 q\r  y r\r  Y  ");
  ASSERT_FALSE(Run({STINTA_B_PROGRAM}, std::nullopt));
  ASSERT_TRUE(fs::exists(w.ws.util / "01stand.stn"));
  Save();
  const std::vector<const char*> newSeason = {STINTOR_REPORT_PROGRAM, "--new-season",
                                              "--before-end"};
  const std::vector<const char*> page = {STINTOR_REPORT_PROGRAM};
  // The two ends a kill may leave, as the next start of stintor_report
  // (which writes the page) leaves them.
  int status = -1;
  Run(page, std::nullopt, &status);
  ASSERT_EQ(status, 0) << ReadText(w.dir.path() / "stderr.txt");
  const Tree oldSeason = Files();
  Restore();
  const auto started = Clock::now();
  Run(newSeason, std::nullopt, &status);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  ASSERT_EQ(status, 0) << ReadText(w.dir.path() / "stderr.txt");
  ASSERT_TRUE(fs::exists(w.ws.util / "seasons" / "01" / "stintor.pts"));
  for (const char* file : {"01qual.stn", "01race.stn"}) {
    ASSERT_TRUE(fs::exists(w.ws.util / "seasons" / "01" / "sim" / file)) << file;
    ASSERT_FALSE(fs::exists(w.ws.sim / file)) << file;
  }
  Run(page, std::nullopt, &status);
  ASSERT_EQ(status, 0) << ReadText(w.dir.path() / "stderr.txt");
  const Tree newSeasonStarted = Files();

  const int kills = EnvNumber("STINTOR_KILLS", STINTOR_KILLS_PER_SHARD);
  const auto seed = static_cast<std::uint32_t>(EnvNumber("STINTOR_KILL_SEED", 20261230));
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> moment(0, took.count());
  int killed = 0;
  int oldLive = 0;
  for (int k = 0; k < kills; ++k) {
    Restore();
    const std::chrono::microseconds delay(moment(random));
    if (Run(newSeason, delay)) ++killed;
    Run(page, std::nullopt, &status);
    const Tree found = Files();
    const std::string where = "seed " + std::to_string(seed) + ", kill " + std::to_string(k) +
                              " after " + std::to_string(delay.count()) + " us, status " +
                              std::to_string(status) + ", standard error:\n" +
                              ReadText(w.dir.path() / "stderr.txt");
    ASSERT_EQ(status, 0) << where;
    if (found == oldSeason) {
      ++oldLive;
    } else {
      ASSERT_EQ(Differences(newSeasonStarted, found), "") << where;
    }
  }
  std::printf(
      "kill loop stintor_report --new-season: %d of %d runs killed, %d left the old "
      "season, run %lld us\n",
      killed, kills, oldLive, static_cast<long long>(took.count()));
}

#endif

INSTANTIATE_TEST_SUITE_P(Shards, KillLoop, ::testing::ValuesIn(Shards()),
                         [](const ::testing::TestParamInfo<Shard>& shard) {
                           return std::string(shard.param.program->name) + "_" +
                                  std::to_string(shard.param.number);
                         });

}  // namespace
}  // namespace stintor::dos::test
