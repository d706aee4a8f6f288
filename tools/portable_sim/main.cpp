// A stand-in sim of standard C++ only, so that it builds for this host and,
// cross-compiled, as a Windows console program that the launch tests run
// through wine. It knows none of the sim's formats: it records what it was
// given and found, and copies the results a test prepared into place or
// writes them, as its script says (see tools/README.md).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int ScriptError = 3;

struct ScriptFault {
  std::string what;
};

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptFault{"cannot read " + path.string()};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Append(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out.write(text.data(), static_cast<std::streamsize>(text.size()))) {
    throw ScriptFault{"cannot write " + path.string()};
  }
}

void Replace(const std::string& simFile, const std::string& bytes) {
  std::ofstream out(simFile, std::ios::binary | std::ios::trunc);
  if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    throw ScriptFault{"cannot write " + simFile};
  }
}

std::string Hex(const std::string& bytes) {
  std::string text;
  char pair[4];
  for (unsigned char b : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

void Expect(const std::vector<std::string>& words, std::size_t count, const char* usage) {
  if (words.size() != count) throw ScriptFault{std::string("usage: ") + usage};
}

// Runs one command; returns an exit status to stop with, or -1 to go on.
// Names of the sim's files are taken from the current directory (the sim's
// folder), the test's own files from the script's folder.
int Execute(const std::vector<std::string>& w, const fs::path& scriptDir,
            const std::vector<std::string>& args) {
  const std::string& command = w[0];
  if (command == "record") {
    Expect(w, 2, "record <file>");
    std::ostringstream out;
    out << "run\ncwd " << fs::current_path().string() << "\nargc " << args.size() << "\n";
    for (std::size_t i = 0; i < args.size(); ++i) out << "arg " << i + 1 << " " << args[i] << "\n";
    Append(scriptDir / w[1], out.str());
  } else if (command == "dump") {
    Expect(w, 3, "dump <sim file> <file>");
    Append(scriptDir / w[2], "file " + w[1] + " " + Hex(Bytes(w[1])) + "\n");
  } else if (command == "copy") {
    Expect(w, 3, "copy <file> <sim file>");
    Replace(w[2], Bytes(scriptDir / w[1]));
  } else if (command == "write") {
    Expect(w, 3, "write <sim file> <text>");
    Replace(w[1], w[2]);
  } else if (command == "if-exists") {
    if (w.size() < 3) throw ScriptFault{"usage: if-exists <sim file> <command ...>"};
    if (fs::exists(w[1])) return Execute({w.begin() + 2, w.end()}, scriptDir, args);
  } else if (command == "sleep") {
    Expect(w, 2, "sleep <ms>");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(w[1].c_str())));
  } else if (command == "exit") {
    Expect(w, 2, "exit <code>");
    return std::atoi(w[1].c_str());
  } else {
    throw ScriptFault{"unknown command " + command};
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const char* scriptName = std::getenv("STINTOR_SIM_SCRIPT");
  if (scriptName == nullptr || *scriptName == '\0') {
    std::cerr << "stintor_portable_sim: STINTOR_SIM_SCRIPT names no script\n";
    return ScriptError;
  }
  const fs::path script = fs::absolute(scriptName);
  std::ifstream in(script);
  if (!in) {
    std::cerr << "stintor_portable_sim: cannot read the script " << script.string() << "\n";
    return ScriptError;
  }
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.empty() || words[0].starts_with('#')) continue;
    try {
      if (const int status = Execute(words, script.parent_path(), args); status >= 0) return status;
    } catch (const ScriptFault& fault) {
      std::cerr << "stintor_portable_sim: " << script.string() << ":" << lineNumber << ": "
                << fault.what << "\n";
      return ScriptError;
    }
  }
  return 0;
}
