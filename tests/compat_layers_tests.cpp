// The sim's start through the real compatibility layers: a Windows build of
// the portable stand-in sim through wine, from stintorw and from stinta_b,
// and a DOS batch file through DOSBox from stinta_b. Each weekend is played
// once more with the native build of the same stand-in, and every file it
// leaves must come out the same. Wine runs in a scratch prefix made once
// per test run (the wine_prefix fixture), DOSBox with a scratch home and
// config; without the layer on PATH a test skips, saying so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/process.h"
#include "tests/dos_weekend.h"
#include "tests/win_weekend.h"

extern char** environ;

namespace stintor {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::ScopedEnv;
using test::WriteText;

constexpr int DeadlineSeconds = 90;

bool OnPath(const char* program) {
  std::stringstream dirs(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Ends this test and every child it started once the time is up, so a
// layer that hangs fails the test instead of holding up the run.
class Deadline {
 public:
  explicit Deadline(int seconds) {
    // Alone in a process group, the test can end its children with itself.
    const bool ownGroup = ::setpgid(0, 0) == 0 && ::getpgrp() == ::getpid();
    watchdog_ = std::thread([this, seconds, ownGroup] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return over_; })) {
        std::fprintf(stderr, "timed out after %d seconds\n", seconds);
        ::kill(ownGroup ? 0 : ::getpid(), SIGKILL);
      }
    });
  }
  ~Deadline() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    done_.notify_one();
    watchdog_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool over_ = false;
  std::thread watchdog_;
};

// What the portable stand-in sim does at each start: records what it was
// given and found, then copies the prepared qualifying, or after it the
// prepared race, into place.
constexpr const char* PortableScript =
    "record seen.txt\n"
    "dump race.cfg seen.txt\n"
    "dump cars/stintor.lst seen.txt\n"
    "dump cars/t_player.car seen.txt\n"
    "dump cars/car2.car seen.txt\n"
    "dump cars/car3.car seen.txt\n"
    "if-exists 01qual.stn copy prep/01race.stn 01race.stn\n"
    "if-exists 01qual.stn exit 0\n"
    "copy prep/racesave.bin tracks/daytona/racesave.bin\n"
    "copy prep/01qual.stn 01qual.stn\n";

// The same as a DOS batch file: the prepared files lie in the sim folder,
// the only one DOSBox mounts.
constexpr const char* DosBatch =
    "@echo off\r\n"
    "echo run>> seen.txt\r\n"
    "echo args [%1] [%2] [%3]>> seen.txt\r\n"
    "cd>> seen.txt\r\n"
    "if exist 01qual.stn goto race\r\n"
    "copy prep\\racesave.bin tracks\\daytona\\racesave.bin\r\n"
    "copy prep\\01qual.stn 01qual.stn\r\n"
    "goto end\r\n"
    ":race\r\n"
    "copy prep\\01race.stn 01race.stn\r\n"
    ":end\r\n";

// The qualifying and race that the stand-in sim plays for this field, made
// by it once and kept in the prep folder.
void PrepareResults(const test::Workspace& ws, const fs::path& prep) {
  fs::copy_file(ws.RaceFolder(1) / "stintor.lst", ws.cars() / "stintor.lst",
                fs::copy_options::overwrite_existing);
  const fs::path script = prep.parent_path() / "prepare.txt";
  WriteText(script,
            "save-game daytona racesave.bin 50000\nwrite-qual-result 01 speed 180.750\n"
            "run-race 01 daytona 20\n");
  {
    const ScopedEnv simScript("STINTOR_SIM_SCRIPT", script.c_str());
    const fs::path before = fs::current_path();
    fs::current_path(ws.sim);
    ASSERT_EQ(host::RunAndWait(host::ToDosPath(STINTOR_SIM_PROGRAM), {}).exitStatus, 0);
    fs::current_path(before);
  }
  fs::create_directories(prep);
  for (const fs::path& made : {fs::path("01qual.stn"), fs::path("01race.stn"),
                               fs::path("tracks") / "daytona" / "racesave.bin"}) {
    fs::rename(ws.sim / made, prep / made.filename());
  }
}

// A file in a folder whatever its letter case (DOSBox writes upper case).
std::string ReadAnyCase(const fs::path& folder, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (host::ToLower(entry.path().filename().string()) == name) return ReadText(entry.path());
  }
  return "<missing " + name + ">";
}

// Every file of the season and of the sim that a weekend leaves.
std::map<std::string, std::string> WeekendFiles(const test::Workspace& ws,
                                                const BuildConfig& config) {
  std::map<std::string, std::string> files;
  for (const char* report : {"01qual_r.stn", "01race.stn", "01stand.stn"}) {
    files[report] = ReadAnyCase(ws.util, report);
  }
  files["points table"] = ReadAnyCase(ws.util, host::ToLower(config.pointsTableName));
  files["settings race"] = ReadText(ws.util / std::string(config.settingsFileName)).substr(0, 1);
  files["race.cfg"] = ReadText(ws.sim / "race.cfg");
  files["stintor.lst"] = ReadText(ws.cars() / "stintor.lst");
  for (const char* car : dos::test::FieldCars) files[car] = ReadText(ws.cars() / car);
  files["racesave.bin"] = ReadAnyCase(ws.tracks() / "daytona", "racesave.bin");
  files["sim's 01qual.stn"] = ReadAnyCase(ws.sim, "01qual.stn");
  files["sim's 01race.stn"] = ReadAnyCase(ws.sim, "01race.stn");
  return files;
}

// The stand-in's record without its folders, which differ between a native
// and a Windows run.
std::string WithoutFolders(const std::string& seen, std::vector<std::string>& folders) {
  std::istringstream in(seen);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("cwd ")) {
      folders.push_back(line.substr(4));
    } else {
      kept += line + "\n";
    }
  }
  return kept;
}

void UseStartFile(const test::Workspace& ws, const fs::path& program, const std::string& name,
                  bool executable) {
  fs::remove(ws.sim / "nascar.exe");
  fs::copy_file(program, ws.sim / name, fs::copy_options::overwrite_existing);
  fs::permissions(ws.sim / name, executable ? fs::perms::owner_all
                                            : fs::perms::owner_read | fs::perms::owner_write);
}

struct WeekendOutcome {
  std::map<std::string, std::string> files;
  std::string seen;  // the stand-in's record, folders taken out
  std::vector<std::string> folders;
  std::vector<std::string> boxes;  // stintorw
  std::string out;                 // stinta_b
  int status = -1;
};

// --- stintorw, in process --------------------------------------------------

WeekendOutcome PlayStintorw(const fs::path& program, bool executable) {
  win::test::Weekend w;
  w.WriteSettings();
  UseStartFile(w.ws, program, "nascar.exe", executable);
  PrepareResults(w.ws, w.dir.path() / "prep");
  w.SimScript(PortableScript);
  WeekendOutcome outcome;
  win::TMainForm* form = w.Start();
  if (form == nullptr) return outcome;
  w.Click("ButtonOption1");
  w.Click("ButtonOption2");
  w.Click("ButtonOption3");
  outcome.status = form->qualifyingDone() && form->raceDone() && form->standingsDone() ? 0 : 1;
  outcome.boxes = win::test::Describe(w.user->boxes);
  outcome.files = WeekendFiles(w.ws, w.config);
  outcome.seen = WithoutFolders(ReadAnyCase(w.dir.path(), "seen.txt"), outcome.folders);
  return outcome;
}

// --- stinta_b, as a program --------------------------------------------------

// Runs stinta_b headless in the utility folder with the keys, in a process
// group of its own; on time out it and everything it started are killed.
int RunStintaB(const fs::path& root, const fs::path& util, const std::string& keys,
               std::string& out) {
  WriteText(root / "keys", keys);
  std::vector<std::string> environment{"STINTA_SCREEN=" + (root / "screens").string(),
                                       "STINTA_KEYS=" + (root / "keys").string(),
                                       "STINTA_NO_PAUSE=1"};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    environment.emplace_back(*variable);
  }
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string program = STINTA_B_PROGRAM;
  char* argv[] = {program.data(), nullptr};

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, util.c_str());
  posix_spawn_file_actions_addopen(&files, 1, (root / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&files, 2, (root / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &files, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return -1;

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(DeadlineSeconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      out = "timed out";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  out = ReadText(root / "out");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Install box, '1', start box, parameters, done box, grid screen, 'y' for
// the race, start box, parameters, done box, race screen, 'Y' for the
// standings, standings screen, done box.
std::string WeekendKeys(const std::string& parameters) {
  return " 1 " + parameters + "\r  y " + parameters + "\r  Y  ";
}

enum class DosSim { Portable, Batch };

WeekendOutcome PlayStintaB(const fs::path& program, bool executable, DosSim kind,
                           const std::string& parameters) {
  dos::test::DosWeekend w;
  const std::string startFile = kind == DosSim::Batch ? "nascar.bat" : "nascar.exe";
  w.ws.WriteSettings("stinta.ini", 1, w.ws.StartFileDos(startFile));
  WeekendOutcome outcome;
  std::optional<ScopedEnv> script;
  if (kind == DosSim::Batch) {
    fs::remove(w.ws.sim / "nascar.exe");
    WriteText(w.ws.sim / startFile, DosBatch);
    fs::permissions(w.ws.sim / startFile, executable
                                              ? fs::perms::owner_all
                                              : fs::perms::owner_read | fs::perms::owner_write);
    PrepareResults(w.ws, w.ws.sim / "prep");
  } else {
    UseStartFile(w.ws, program, startFile, executable);
    PrepareResults(w.ws, w.dir.path() / "prep");
    WriteText(w.dir.path() / "sim-script.txt", PortableScript);
    script.emplace("STINTOR_SIM_SCRIPT", (w.dir.path() / "sim-script.txt").c_str());
  }
  outcome.status = RunStintaB(w.dir.path(), w.ws.util, WeekendKeys(parameters), outcome.out);
  outcome.files = WeekendFiles(w.ws, StintaBConfig);
  const fs::path seenIn = kind == DosSim::Batch ? w.ws.sim : w.dir.path();
  outcome.seen = WithoutFolders(ReadAnyCase(seenIn, "seen.txt"), outcome.folders);
  return outcome;
}

void ExpectSameFiles(const WeekendOutcome& layer, const WeekendOutcome& native) {
  ASSERT_EQ(layer.files.size(), native.files.size());
  for (const auto& [name, bytes] : native.files) {
    EXPECT_EQ(layer.files.at(name), bytes) << name;
  }
}

// --- the layers --------------------------------------------------------------

class Wine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("wine")) GTEST_SKIP() << "wine is not on PATH (scripts/install-deps installs it)";
#ifndef STINTOR_PORTABLE_SIM_WIN
    GTEST_SKIP() << "no mingw-w64 cross compiler: the Windows stand-in sim was not built";
#else
    if (!fs::exists(fs::path(STINTOR_WINE_PREFIX) / "system.reg")) {
      GTEST_SKIP() << "the scratch wine prefix " STINTOR_WINE_PREFIX " was not made";
    }
#endif
  }

  // wine in the scratch prefix, quiet, without a display or menu entries,
  // and nothing of it in the player's home.
  test::TempDir home;
  ScopedEnv homeDir{"HOME", home.path().c_str()};
  ScopedEnv prefix{"WINEPREFIX", STINTOR_WINE_PREFIX};
  ScopedEnv debug{"WINEDEBUG", "-all"};
  ScopedEnv overrides{"WINEDLLOVERRIDES", "mscoree,mshtml=,winemenubuilder.exe=d"};
  ScopedEnv display{"DISPLAY", nullptr};
  ScopedEnv launcher{"STINTOR_SIM_LAUNCHER", nullptr};
  Deadline deadline{DeadlineSeconds};
};

#ifdef STINTOR_PORTABLE_SIM_WIN
constexpr const char* WindowsSim = STINTOR_PORTABLE_SIM_WIN;
#else
constexpr const char* WindowsSim = "";
#endif

// Both starts ran as Windows programs in the sim's folder.
void ExpectWindowsFolders(const WeekendOutcome& wine) {
  ASSERT_EQ(wine.folders.size(), 2U);
  for (const std::string& folder : wine.folders) {
    EXPECT_TRUE(folder.starts_with("Z:\\") && host::ToLower(folder).ends_with("\\nascar99"))
        << folder;
  }
}

TEST_F(Wine, StintorwPlaysAWholeWeekendWithTheWindowsSim) {
  win::test::App();
  const WeekendOutcome native = PlayStintorw(STINTOR_PORTABLE_SIM, true);
  ASSERT_EQ(native.status, 0) << ::testing::PrintToString(native.boxes);
  for (const bool executable : {true, false}) {
    const WeekendOutcome wine = PlayStintorw(WindowsSim, executable);
    const char* what = executable ? "exec bit set" : "exec bit clear";
    EXPECT_EQ(wine.status, 0) << what << ": " << ::testing::PrintToString(wine.boxes);
    EXPECT_EQ(wine.boxes, native.boxes) << what;
    EXPECT_EQ(wine.seen, native.seen) << what;
    ExpectSameFiles(wine, native);
    ExpectWindowsFolders(wine);
  }
}

TEST_F(Wine, StintaBPlaysAWholeWeekendWithTheWindowsSim) {
  const WeekendOutcome native =
      PlayStintaB(STINTOR_PORTABLE_SIM, true, DosSim::Portable, "-fast 9");
  ASSERT_EQ(native.status, 0) << native.out;
  EXPECT_NE(native.seen.find("argc 2\narg 1 -fast\narg 2 9\n"), std::string::npos) << native.seen;
  for (const bool executable : {true, false}) {
    const WeekendOutcome wine = PlayStintaB(WindowsSim, executable, DosSim::Portable, "-fast 9");
    const char* what = executable ? "exec bit set" : "exec bit clear";
    EXPECT_EQ(wine.status, 0) << what << ": " << wine.out;
    EXPECT_TRUE(wine.out.ends_with("\n\nBye for now ! See you soon !\n")) << what << wine.out;
    EXPECT_EQ(wine.seen, native.seen) << what;
    ExpectSameFiles(wine, native);
    ExpectWindowsFolders(wine);
  }
}

// What looks at the utility folder's lock find while the sim runs through
// its layer, started with the lock's mark by a holder that then lets the
// lock go: 'p' while the started program keeps the mark, 'f' when the folder
// is free, 'u' while in use. quit, once made, ends a sim that waits for it.
// After the sim the folder is free again (a wine server that the sim's start
// brought up keeps the mark until it ends, a few seconds later).
std::string LooksWhileTheSimRuns(const fs::path& simDir, const std::string& startFile,
                                 host::Launcher launcher, const fs::path& quit) {
  const fs::path util = simDir.parent_path() / "util";
  fs::create_directories(util);
  const std::string folder = host::ToDosPath(util.string());
  std::optional<host::FolderLock> holder = host::FolderLock::Take(folder);
  if (!holder->IsHeld()) return "not taken";
  const fs::path before = fs::current_path();
  fs::current_path(simDir);
  std::string seen;
  const auto look = [&] {
    const host::FolderLock next = host::FolderLock::Take(folder);
    seen += next.IsHeld() ? 'f' : next.StartedProgramRuns() ? 'p' : 'u';
  };
  const std::intptr_t mark = holder->ChildMark();
  host::RunAndWait(
      startFile, {}, launcher,
      [&] {
        if (seen.empty()) {
          look();
          holder.reset();
        } else if (seen.size() == 1) {
          look();
          WriteText(quit, "");
        }
      },
      mark);
  fs::current_path(before);
  for (int i = 0; i < 200 && !host::FolderLock::Take(folder).IsHeld(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  look();
  return seen;
}

TEST_F(Wine, TheWindowsSimKeepsTheFolderLocksMarkWhileItRuns) {
  test::TempDir dir;
  const fs::path sim = dir.path() / "sim";
  fs::create_directories(sim);
  fs::copy_file(WindowsSim, sim / "nascar.exe");
  WriteText(dir.path() / "script.txt", "sleep 1500\n");
  const ScopedEnv script("STINTOR_SIM_SCRIPT", (dir.path() / "script.txt").c_str());
  EXPECT_EQ(LooksWhileTheSimRuns(sim, "nascar.exe", host::Launcher::Wine, dir.path() / "quit"),
            "upf");
}

class DosBox : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("dosbox")) {
      GTEST_SKIP() << "dosbox is not on PATH (scripts/install-deps installs it)";
    }
    fs::create_directories(home.path());
  }

  // DOSBox without a window or sound, its config and captures in a scratch
  // home; the player's own are never touched.
  test::TempDir home;
  ScopedEnv homeDir{"HOME", home.path().c_str()};
  ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
  ScopedEnv launcher{"STINTOR_SIM_LAUNCHER", nullptr};
  Deadline deadline{DeadlineSeconds};
};

TEST_F(DosBox, StintaBPlaysAWholeWeekendWithTheDosSim) {
  const WeekendOutcome native =
      PlayStintaB(STINTOR_PORTABLE_SIM, true, DosSim::Portable, "-fast 9");
  ASSERT_EQ(native.status, 0) << native.out;
  for (const bool executable : {true, false}) {
    const WeekendOutcome dosbox = PlayStintaB("", executable, DosSim::Batch, "-fast 9");
    const char* what = executable ? "exec bit set" : "exec bit clear";
    EXPECT_EQ(dosbox.status, 0) << what << ": " << dosbox.out;
    EXPECT_TRUE(dosbox.out.ends_with("\n\nBye for now ! See you soon !\n")) << what;
    // Both parameters arrive as the sim's own, in its mounted folder.
    EXPECT_EQ(dosbox.seen,
              "run\r\nargs [-fast] [9] []\r\nC:\\\r\nrun\r\nargs [-fast] [9] []\r\nC:\\\r\n")
        << what;
    ExpectSameFiles(dosbox, native);
  }
}

TEST_F(DosBox, TheDosSimKeepsTheFolderLocksMarkWhileItRuns) {
  test::TempDir dir;
  const fs::path sim = dir.path() / "sim";
  fs::create_directories(sim);
  WriteText(sim / "nascar.bat", "@echo off\r\n:wait\r\nif not exist quit.txt goto wait\r\n");
  EXPECT_EQ(LooksWhileTheSimRuns(sim, "nascar.bat", host::Launcher::DosBox, sim / "quit.txt"),
            "upf");
}

// Without the layer a Windows sim needs, each program says that the sim
// could not be started, and nothing of the sim's files is left changed.
class NoLayer : public ::testing::Test {
 protected:
  NoLayer() { fs::create_directories(emptyDir.path()); }
  test::TempDir emptyDir;
  ScopedEnv path{"PATH", emptyDir.path().c_str()};
  ScopedEnv launcher{"STINTOR_SIM_LAUNCHER", nullptr};
};

TEST_F(NoLayer, StintorwSaysTheSimCouldNotBeStarted) {
  win::test::App();
  win::test::Weekend w;
  w.WriteSettings();
  fs::remove(w.ws.sim / "nascar.exe");
  WriteText(w.ws.sim / "nascar.exe", test::WindowsProgramBytes());
  ASSERT_NE(w.Start(), nullptr);
  const std::string before = dos::test::SimFilesSnapshot(w.ws);
  w.user->boxes.clear();
  w.Click("ButtonOption1");
  const std::vector<std::string> boxes = win::test::Describe(w.user->boxes);
  ASSERT_EQ(boxes.size(), 3U);
  EXPECT_EQ(
      boxes[1],
      "Error ! | error | ok | Nascar 2/99 could not be started:\n  '" +
          host::ToLower(w.ws.StartFileDos()) + "'\n  (" + (w.ws.sim / "nascar.exe").string() +
          " on this computer)\nTried: wine\nSet STINTOR_SIM_LAUNCHER to the command that starts "
          "your sim (see the README) !\n");
  EXPECT_TRUE(
      boxes[2].starts_with("Error ! | error | retry-cancel | Qualification session was "
                           "unsuccessful"));
  EXPECT_EQ(dos::test::SimFilesSnapshot(w.ws), before);
  EXPECT_FALSE(w.program.mainForm->qualifyingDone());
}

TEST_F(NoLayer, StintaBSaysTheSimCouldNotBeStarted) {
  dos::test::DosWeekend w;
  w.WriteSettings();
  WriteText(w.ws.sim / "nascar.exe", test::WindowsProgramBytes());
  const std::string before = dos::test::SimFilesSnapshot(w.ws);
  std::string out;
  // Install box, '1', start box, no parameters, the not-started panel, 'n'
  // to trying again, ESCAPE.
  EXPECT_EQ(RunStintaB(w.dir.path(), w.ws.util, " 1 \r n\x1b", out), 0) << out;
  EXPECT_EQ(dos::test::SimFilesSnapshot(w.ws), before);
  EXPECT_FALSE(fs::exists(w.ws.util / "01qual_r.stn"));
  const fs::path panel = w.dir.path() / "screens" / "screen-0005.png";
  ASSERT_TRUE(fs::exists(panel));
  fs::create_directories(STINTOR_TEST_OUTPUT_DIR);
  fs::copy_file(panel, fs::path(STINTOR_TEST_OUTPUT_DIR) / "stinta_b-sim-not-started.png",
                fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace stintor
