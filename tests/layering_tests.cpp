// The layers stay apart: the engine is free of any toolkit, shared by four
// front ends, and the platform layer knows nothing of what stands on it.
// Inside the engine every include runs down, and nothing includes in a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct QuotedInclude {
  fs::path file;
  int lineNumber;
  std::string line;
  std::string name;  // what the quotes hold
};

// Hands each quoted include of every file below the folder to `check`.
template <typename Check>
void ForEachQuotedInclude(const fs::path& folder, Check check) {
  static const std::regex quoted(R"(#\s*include\s*"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
      std::smatch include;
      if (!std::regex_search(line, include, quoted)) continue;
      check(QuotedInclude{entry.path(), lineNumber, line, include[1].str()});
    }
  }
}

}  // namespace

// The engine and the command-line front end stand on the host layer alone.
TEST(Layering, EngineIncludesNoToolkitHeader) {
  const std::regex toolkit(R"(#\s*include\s*[<"](Q[A-Za-z]+|SDL[^>"]*|png\.h)[>"])");
  for (const char* layer : {"engine", "report"}) {
    int scanned = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(STINTOR_SOURCE_DIR) / layer)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      int lineNumber = 0;
      while (std::getline(in, line)) {
        ++lineNumber;
        EXPECT_FALSE(std::regex_search(line, toolkit))
            << entry.path() << ":" << lineNumber << ": " << line;
      }
      ++scanned;
    }
    EXPECT_GT(scanned, 0) << "no sources found in " << layer;
  }
}

// The platform layer is what the programs stand on: it includes its own
// headers and the system's, never one of the engine or the front ends.
TEST(Layering, PlatformIncludesNothingAboveIt) {
  const fs::path source(STINTOR_SOURCE_DIR);
  std::set<std::string> above;
  for (const char* layer : {"engine", "win", "dos", "report"}) {
    for (const auto& entry : fs::recursive_directory_iterator(source / layer)) {
      if (entry.path().extension() == ".h") above.insert(entry.path().filename().string());
    }
  }
  ASSERT_FALSE(above.empty()) << "no headers above the platform found";
  ForEachQuotedInclude(source / "platform", [&](const QuotedInclude& include) {
    const bool ownPath = include.name.starts_with("platform/") && fs::exists(source / include.name);
    EXPECT_TRUE(ownPath && above.count(fs::path(include.name).filename().string()) == 0)
        << include.file << ":" << include.lineNumber << ": " << include.line;
  });
}

// The reports stand on the engine's rows: the engine announces a scored race
// to the writers a program registers and never includes a report's header.
TEST(Layering, EngineIncludesNoReportHeader) {
  const fs::path source(STINTOR_SOURCE_DIR);
  std::set<std::string> reports;
  for (const auto& entry : fs::directory_iterator(source / "report")) {
    if (entry.path().extension() == ".h") reports.insert(entry.path().filename().string());
  }
  ASSERT_FALSE(reports.empty()) << "no report headers found";
  ForEachQuotedInclude(source / "engine", [&](const QuotedInclude& include) {
    EXPECT_TRUE(reports.count(fs::path(include.name).filename().string()) == 0 &&
                !include.name.starts_with("report/"))
        << include.file << ":" << include.lineNumber << ": " << include.line;
  });
}

// Every include of the product code names the layer it comes from, from the
// root of the tree ("engine/settings.h", "platform/win/application.h"), so
// "win/" is always the main-window front end and never the platform's.
TEST(Layering, IncludesNameTheirLayer) {
  const fs::path source(STINTOR_SOURCE_DIR);
  const char* const layers[] = {"engine", "platform", "win", "dos", "report", "tools"};
  std::set<std::string> sourceNames;
  for (const char* layer : layers) {
    for (const auto& entry : fs::recursive_directory_iterator(source / layer)) {
      if (entry.is_regular_file()) sourceNames.insert(entry.path().filename().string());
    }
  }
  int scanned = 0;
  for (const char* layer : layers) {
    ForEachQuotedInclude(source / layer, [&](const QuotedInclude& include) {
      ++scanned;
      // A header the build makes has no place in the tree.
      const bool made =
          include.name.find('/') == std::string::npos && sourceNames.count(include.name) == 0;
      EXPECT_TRUE(made || fs::exists(source / include.name))
          << include.file << ":" << include.lineNumber << ": " << include.line;
    });
  }
  EXPECT_GT(scanned, 0);
}

namespace {

// A header and the sources of its name are one unit: "engine/journal".
std::string UnitOf(const fs::path& file) {
  return (file.parent_path() / file.stem()).lexically_normal().generic_string();
}

// The engine's modules by rank, from the table in CONTRIBUTING.md.
std::map<std::string, int> EngineRanks() {
  std::ifstream in(fs::path(STINTOR_SOURCE_DIR) / "CONTRIBUTING.md");
  static const std::regex row(R"(^\s*\|\s*(\d+)\s*\|\s*([a-z_, ]+?)\s*\|\s*$)");
  std::map<std::string, int> ranks;
  std::string line;
  while (std::getline(in, line)) {
    std::smatch found;
    if (!std::regex_match(line, found, row)) continue;
    std::stringstream modules(found[2].str());
    std::string module;
    while (std::getline(modules, module, ',')) {
      module.erase(0, module.find_first_not_of(' '));
      ranks["engine/" + module] = std::stoi(found[1].str());
    }
  }
  return ranks;
}

}  // namespace

// Every include inside the engine names a module of a lower rank, so the
// engine's modules never call back up; a new module needs its rank.
TEST(Layering, EngineIncludesRunDown) {
  const fs::path source(STINTOR_SOURCE_DIR);
  const std::map<std::string, int> ranks = EngineRanks();
  ASSERT_FALSE(ranks.empty()) << "no table of the engine's ranks in CONTRIBUTING.md";
  for (const auto& entry : fs::directory_iterator(source / "engine")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    EXPECT_TRUE(ranks.count(UnitOf(fs::relative(entry.path(), source))) == 1)
        << entry.path() << " has no rank in CONTRIBUTING.md";
  }
  ForEachQuotedInclude(source / "engine", [&](const QuotedInclude& include) {
    if (!include.name.starts_with("engine/")) return;
    const std::string from = UnitOf(fs::relative(include.file, source));
    const std::string to = UnitOf(include.name);
    if (from == to || ranks.count(from) == 0 || ranks.count(to) == 0) return;
    EXPECT_LT(ranks.at(to), ranks.at(from))
        << include.file << ":" << include.lineNumber << ": " << include.line << " runs up";
  });
}

// No units of the product include each other in a circle: what one calls
// never calls it back.
TEST(Layering, NoIncludeCircle) {
  const fs::path source(STINTOR_SOURCE_DIR);
  std::map<std::string, std::set<std::string>> includes;
  for (const char* layer : {"engine", "platform", "win", "dos", "report", "tools"}) {
    ForEachQuotedInclude(source / layer, [&](const QuotedInclude& include) {
      const std::string from = UnitOf(fs::relative(include.file, source));
      const std::string to = UnitOf(include.name);
      if (from != to && fs::exists(source / include.name)) includes[from].insert(to);
    });
  }
  ASSERT_FALSE(includes.empty());
  // Depth first; a unit met again while it is on the path closes a circle.
  enum class Seen { Not, OnPath, Done };
  std::map<std::string, Seen> seen;
  std::vector<std::string> path;
  std::vector<std::string> circles;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    seen[unit] = Seen::OnPath;
    path.push_back(unit);
    for (const std::string& next : includes[unit]) {
      if (seen[next] == Seen::OnPath) {
        std::string circle;
        for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) {
          circle += *at + " -> ";
        }
        circles.push_back(circle + next);
      } else if (seen[next] == Seen::Not) {
        visit(next);
      }
    }
    path.pop_back();
    seen[unit] = Seen::Done;
  };
  std::vector<std::string> units;
  for (const auto& [unit, _] : includes) units.push_back(unit);
  for (const std::string& unit : units) {
    if (seen[unit] == Seen::Not) visit(unit);
  }
  for (const std::string& circle : circles) ADD_FAILURE() << circle;
}
