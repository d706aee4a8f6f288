// The kill loop: the real stinta_b plays a race weekend headless with the
// stand-in sim and is killed, with its sim, at a random moment; then it is
// started again and plays the weekend to its end. After every kill the
// season table must equal the one of an uninterrupted weekend, the race
// number must have moved on once, and race.cfg and every car file must hold
// their bytes from before the season.
//
// STINTOR_KILLS sets the kills per shard (default 60, 15 in the sanitizer
// build), STINTOR_KILL_SEED the first seed; scripts/kill-loop runs many more.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "dos_weekend.h"

namespace stintor::dos::test {
namespace {

using stintor::test::ReadBytes;
using stintor::test::ReadText;
using stintor::test::WriteText;
using Clock = std::chrono::steady_clock;

constexpr int Shards = 4;
constexpr std::uint8_t RaceNumberOffset = 0x5A;
// The sim plays qualifying or race by the parameter typed for it: a run that
// starts again after a kill finds the other session's files in the sim
// directory.
const std::string Weekend = " 1 q\r  y r\r  Y  ";

int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

class KillLoop : public ::testing::TestWithParam<int> {
 protected:
  KillLoop() {
    WriteText(w.ws.sim / "nascar.exe",
              "#!/bin/sh\nif [ \"$1\" = q ]; then s=qual; else s=race; fi\n"
              "STINTOR_SIM_SCRIPT=\"" +
                  w.dir.path().string() + "/$s.txt\" exec \"" STINTOR_SIM_PROGRAM "\" \"$@\"\n");
    fs::permissions(w.ws.sim / "nascar.exe", fs::perms::owner_all);
    w.WriteSettings();
    w.SimQualifies();
    w.SimRaces();
    pristine = w.dir.path() / "pristine";
    for (const fs::path& part : {w.ws.util, w.ws.sim}) {
      fs::create_directories(pristine);
      fs::copy(part, pristine / part.filename(), fs::copy_options::recursive);
    }
    simFilesBefore = SimFilesSnapshot(w.ws);
  }

  void Restore() {
    for (const fs::path& part : {w.ws.util, w.ws.sim}) {
      fs::remove_all(part);
      fs::copy(pristine / part.filename(), part, fs::copy_options::recursive);
    }
  }

  // Starts stinta_b in a process group of its own, so one kill takes its sim too.
  pid_t Start(const std::string& keys) {
    WriteText(w.dir.path() / "keys", keys);
    const std::string screens = (w.dir.path() / "screens").string();
    const std::string keyFile = (w.dir.path() / "keys").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      if (::chdir(w.ws.util.c_str()) != 0) ::_exit(120);
      ::setenv("STINTA_SCREEN", screens.c_str(), 1);
      ::setenv("STINTA_KEYS", keyFile.c_str(), 1);
      ::setenv("STINTA_NO_PAUSE", "1", 1);
      ::freopen("/dev/null", "w", stdout);
      ::execl(STINTA_B_PROGRAM, STINTA_B_PROGRAM, static_cast<char*>(nullptr));
      ::_exit(121);
    }
    ::setpgid(pid, pid);
    return pid;
  }

  static int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs until the program ends or the delay is up; true when it was killed.
  bool RunAndKillAfter(const std::string& keys, std::chrono::microseconds delay) {
    const pid_t pid = Start(keys);
    const auto end = Clock::now() + delay;
    int status = 0;
    while (Clock::now() < end) {
      if (::waitpid(pid, &status, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(-pid, SIGKILL);
    Wait(pid);
    return true;
  }

  std::uint8_t SettingsByte() const { return ReadBytes(w.ws.util / "stinta.ini").at(0); }

  DosWeekend w;
  fs::path pristine;
  std::string simFilesBefore;
};

TEST_P(KillLoop, EveryKillLeavesTheRaceCountedOnceAndTheSimFilesWhole) {
  // The uninterrupted weekend: its table, and how long it takes.
  const auto started = Clock::now();
  ASSERT_EQ(Wait(Start(Weekend)), 0);
  const auto weekend =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  const std::string table = ReadText(w.ws.util / "stintor.pts");
  ASSERT_EQ(SettingsByte(), 2 + RaceNumberOffset);

  const int kills = EnvNumber("STINTOR_KILLS", STINTOR_KILLS_PER_SHARD);
  const auto seed =
      static_cast<std::uint32_t>(EnvNumber("STINTOR_KILL_SEED", 20261230) + GetParam());
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> moment(0, weekend.count());
  int interrupted = 0;
  for (int k = 0; k < kills; ++k) {
    Restore();
    const std::chrono::microseconds delay(moment(random));
    if (RunAndKillAfter(Weekend, delay)) ++interrupted;
    // A normal start: one more key for a box about what was put back (the
    // menu ignores it otherwise), then the whole weekend. A start after the
    // race was counted opens race 2, whose track is not there, and ends.
    const int status = Wait(Start(" " + Weekend));
    const std::string where = "seed " + std::to_string(seed) + ", kill " + std::to_string(k) +
                              " after " + std::to_string(delay.count()) + " us, restart status " +
                              std::to_string(status);
    ASSERT_EQ(SettingsByte(), 2 + RaceNumberOffset) << where;
    ASSERT_EQ(ReadText(w.ws.util / "stintor.pts"), table) << where;
    ASSERT_EQ(SimFilesSnapshot(w.ws), simFilesBefore) << where;
    ASSERT_FALSE(fs::exists(w.ws.util / "stintor.jnl")) << where;
    ASSERT_FALSE(fs::exists(w.ws.util / "stintor.tmp")) << where;
  }
  std::printf("kill loop shard %d: %d of %d runs killed, weekend %lld us\n", GetParam(),
              interrupted, kills, static_cast<long long>(weekend.count()));
}

INSTANTIATE_TEST_SUITE_P(Shards, KillLoop, ::testing::Range(0, Shards));

}  // namespace
}  // namespace stintor::dos::test
