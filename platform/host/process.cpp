#include "host/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "host/dos_path.h"

extern char** environ;

namespace stintor::host {
namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         ToLower(text.substr(text.size() - suffix.size())) == suffix;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::vector<std::string> Launcher() {
  std::vector<std::string> words;
  if (const char* env = std::getenv("STINTOR_SIM_LAUNCHER"); env != nullptr) {
    std::stringstream in(env);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
  }
  if (OnPath("wine")) words.emplace_back("wine");
  return words;
}

bool IsExecutableFile(const std::string& hostPath) {
  struct stat st {};
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(hostPath.c_str(), X_OK) == 0;
}

}  // namespace

ChildOutcome RunAndWait(const std::string& programDosName, const std::vector<std::string>& args) {
  ChildOutcome outcome;
  std::string program = ToHostPath(programDosName);
  if (program.empty()) return outcome;
  if (program.find('/') == std::string::npos) program = "./" + program;

  std::vector<std::string> argv;
  if (IsExecutableFile(program)) {
    argv.push_back(program);
  } else if (EndsWithIgnoringCase(program, ".exe") || EndsWithIgnoringCase(program, ".bat")) {
    argv = Launcher();
    if (argv.empty()) return outcome;
    argv.push_back(program);
  } else {
    return outcome;
  }
  argv.insert(argv.end(), args.begin(), args.end());

  std::vector<char*> cargv;
  cargv.reserve(argv.size() + 1);
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  pid_t pid = 0;
  if (::posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ) != 0) {
    return outcome;
  }
  outcome.started = true;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return outcome;
  }
  if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  return outcome;
}

void PauseSeconds(unsigned seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }

}  // namespace stintor::host
