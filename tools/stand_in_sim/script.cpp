/*
 * Runs a test's script against the sim's files. RunScript splits each line at white space and
 * hands the words to Execute, which answers -1 to go on or a status to end with. Helpers and
 * commands report trouble by throwing ScriptFault, which RunScript turns into a message and the
 * status ScriptError. Commands share no state but the files: those that need the field load it
 * anew, so they see what an earlier poke-cfg changed.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/host/dos_path.h"
#include "platform/host/files.h"
#include "platform/host/text_file.h"
#include "tools/stand_in_sim/field.h"
#include "tools/stand_in_sim/modes.h"
#include "tools/stand_in_sim/sessions.h"

namespace stintor::tools {
namespace {

namespace fs = std::filesystem;

// Carries only the message; RunScript adds the script's name and line number.
struct ScriptFault {
  std::string what;
};

// Paths in a script are host paths; relative ones hang from the script's folder.
std::string HostFileDos(const fs::path& scriptDir, const std::string& name) {
  const fs::path path = fs::path(name).is_absolute() ? fs::path(name) : scriptDir / name;
  return host::ToDosPath(fs::absolute(path).string());
}

long Number(const std::string& word) {
  char* end = nullptr;
  // Base 0 accepts decimal, hexadecimal and octal: "45" and "0x2d" are both 45, while "010" is 8.
  // Text left over after the number is refused below.
  const long value = std::strtol(word.c_str(), &end, 0);
  if (word.empty() || *end != 0) throw ScriptFault{"not a number: " + word};
  return value;
}

// A race number is decimal whatever its leading zeros: "08" is race 8, not octal.
int RaceNumber(const std::string& word) {
  // The length limit keeps stoi from overflowing. Anything but digits becomes 0, so the one range
  // check refuses it together with "000" and "100".
  const bool digits = !word.empty() && word.size() <= 3 &&
                      word.find_first_not_of("0123456789") == std::string::npos;
  const int value = digits ? std::stoi(word, nullptr, 10) : 0;
  if (value < 1 || value > 99) throw ScriptFault{"not a race number: " + word};
  return value;
}

// The reference points into the given field, so the caller must keep that field alive while using
// it.
const Entry& Player(const Field& field) {
  if (field.entries.empty()) throw ScriptFault{"no readable car in cars\\stintor.lst"};
  return field.entries.front();
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char pair[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

// Writes at the end of an existing file, so the records of several runs add up.
void AppendTo(const std::string& dosPath, const std::string& text) {
  host::File file =
      host::Exists(dosPath) ? host::File::OpenReadWrite(dosPath) : host::File::Create(dosPath);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  if (!file.IsOpen() || !file.WriteAt(file.Length(), bytes) || !file.Close()) {
    throw ScriptFault{"cannot write " + dosPath};
  }
}

// Takes a picture of the moment the command runs: arguments, the race.cfg record in hex, the cars
// with their performance, and then the names that could not be read.
std::string Record(const std::vector<std::string>& args) {
  std::ostringstream out;
  out << "run\ncwd " << fs::current_path().string() << "\nargc " << args.size() << "\n";
  for (std::size_t i = 0; i < args.size(); ++i) out << "arg " << i + 1 << " " << args[i] << "\n";
  const Field field = LoadField();
  out << "cfg " << Hex(field.raceConfig) << "\n";
  for (const Entry& entry : field.entries) {
    out << "car " << entry.carFile;
    for (std::int32_t value : entry.car.performance) out << " " << value;
    out << "\n";
  }
  for (const std::string& name : field.unreadable) out << "missing " << name << "\n";
  return out.str();
}

void PokeConfig(long offset, long value) {
  host::File cfg = host::File::OpenReadWrite("race.cfg");
  // Only the low eight bits are kept: 300 is written as 44.
  const std::uint8_t byte = static_cast<std::uint8_t>(value);
  if (offset < 0 || !cfg.IsOpen() || !cfg.WriteAt(offset, std::span(&byte, 1)) || !cfg.Close()) {
    throw ScriptFault{"cannot change race.cfg"};
  }
}

// The count includes the command word, so a command with three arguments expects 4.
void Expect(const std::vector<std::string>& words, std::size_t count, const char* usage) {
  if (words.size() != count) throw ScriptFault{std::string("usage: ") + usage};
}

// Runs one command; returns an exit status to stop with, or -1 to go on.
int Execute(const std::vector<std::string>& w, const fs::path& scriptDir,
            const std::vector<std::string>& args) {
  const std::string& command = w[0];
  if (command == "write-qual-result") {
    Expect(w, 4, "write-qual-result <NN> speed|time <figure>");
    if (w[2] != "speed" && w[2] != "time") throw ScriptFault{"speed or time, not " + w[2]};
    const bool timeMode = w[2] == "time";
    const Field field = LoadField();
    // Only the figure of the chosen kind is passed on; the other is left empty.
    if (!WriteQualResult(RaceText(RaceNumber(w[1])), Player(field), timeMode, timeMode ? "" : w[3],
                         timeMode ? w[3] : "")) {
      throw ScriptFault{"cannot write the qualifying result"};
    }
  } else if (command == "save-game") {
    Expect(w, 4, "save-game <track> <file name> <reference ms>");
    // Both names become parts of a path, so they are checked before anything is written.
    if (!host::IsPlainFileName(w[1]) || !host::IsPlainFileName(w[2])) {
      throw ScriptFault{"track and file must be plain names"};
    }
    if (!WriteSaveGame(w[1], w[2], static_cast<std::uint32_t>(Number(w[3])))) {
      throw ScriptFault{"cannot write the saved game in tracks\\" + w[1]};
    }
  } else if (command == "write-race-result") {
    Expect(w, 3, "write-race-result <NN> <file>");
    // The source is read before the result file is created, so a missing source leaves an earlier
    // result as it was.
    const auto body = host::ReadWholeFile(HostFileDos(scriptDir, w[2]));
    if (!body) throw ScriptFault{"cannot read " + w[2]};
    host::File out = host::File::Create(RaceText(RaceNumber(w[1])) + "race.stn");
    if (!out.IsOpen() || !out.Write(*body) || !out.Close()) {
      throw ScriptFault{"cannot write the race result"};
    }
  } else if (command == "run-race") {
    Expect(w, 4, "run-race <NN> <track> <laps>");
    if (!host::IsPlainFileName(w[2])) throw ScriptFault{"the track must be a plain name"};
    const Field field = LoadField();
    const int race = RaceNumber(w[1]);
    auto grid = GridFromSaveGame(w[2], field.entries.size());
    if (!grid) {
      // Without a grid in the saved game the cars start in entry-list order: four cars get 0, 1,
      // 2, 3. RunDemo would run qualifying instead.
      grid.emplace(field.entries.size());
      for (std::size_t i = 0; i < grid->size(); ++i) (*grid)[i] = static_cast<int>(i);
    }
    // The seed depends on the race number alone, 9918 for race 1, so a test can repeat a race
    // exactly.
    Dice dice(static_cast<std::uint64_t>(race) * 7919 + 1999);
    const auto lines = RunRace(field, *grid, static_cast<int>(Number(w[3])), dice);
    if (!WriteRaceResult(RaceText(race), w[2], field, lines)) {
      throw ScriptFault{"cannot write the race result"};
    }
  } else if (command == "poke-cfg") {
    Expect(w, 3, "poke-cfg <offset> <byte>");
    PokeConfig(Number(w[1]), Number(w[2]));
  } else if (command == "record") {
    Expect(w, 2, "record <file>");
    AppendTo(HostFileDos(scriptDir, w[1]), Record(args));
  } else if (command == "sleep") {
    Expect(w, 2, "sleep <ms>");
    std::this_thread::sleep_for(std::chrono::milliseconds(Number(w[1])));
  } else if (command == "wait-for") {
    Expect(w, 2, "wait-for <file>");
    // The path is worked out once; the loop then looks about every 20 ms, without a time limit,
    // until the file appears.
    const std::string file = HostFileDos(scriptDir, w[1]);
    while (!host::Exists(file)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } else if (command == "exit") {
    Expect(w, 2, "exit <code>");
    // The code must be 0 or more, since RunScript reads a negative status as the sign to go on.
    return static_cast<int>(Number(w[1]));
  } else if (command == "crash") {
    // Ends the process abnormally, with no exit status from the script and no destructors run.
    std::abort();
  } else {
    throw ScriptFault{"unknown command " + command};
  }
  return -1;
}

}  // namespace

int RunScript(const std::string& scriptHostPath, const std::vector<std::string>& args) {
  // Made absolute first, because the script's folder is the base for relative names and a bare
  // file name has no parent path.
  const fs::path script = fs::absolute(scriptHostPath);
  host::TextReader in(host::ToDosPath(script.string()));
  if (!in.IsOpen()) {
    std::cerr << "stintor_sim: cannot read the script " << scriptHostPath << "\n";
    return ScriptError;
  }
  int lineNumber = 0;
  while (const auto line = in.ReadLine(1000)) {
    // Counts blank lines and comments too, so the number in a message matches the line in the
    // file.
    ++lineNumber;
    std::istringstream fields{std::string(host::WithoutLineFeed(*line))};
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.empty() || words[0].starts_with('#')) continue;
    try {
      if (const int status = Execute(words, script.parent_path(), args); status >= 0) {
        return status;
      }
    } catch (const ScriptFault& fault) {
      std::cerr << "stintor_sim: " << script.string() << ":" << lineNumber << ": " << fault.what
                << "\n";
      return ScriptError;
    }
  }
  // A script that runs out without an exit command counts as success.
  return 0;
}

}  // namespace stintor::tools
