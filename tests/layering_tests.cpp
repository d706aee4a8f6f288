// The layers stay apart: the engine is free of any toolkit, shared by four
// front ends, and the platform layer knows nothing of what stands on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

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
  const std::regex quoted(R"(#\s*include\s*"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(source / "platform")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
      std::smatch include;
      if (!std::regex_search(line, include, quoted)) continue;
      const std::string name = include[1].str();
      const bool ownPath = name.starts_with("platform/") && fs::exists(source / name);
      EXPECT_TRUE(ownPath && above.count(fs::path(name).filename().string()) == 0)
          << entry.path() << ":" << lineNumber << ": " << line;
    }
  }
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
  const std::regex quoted(R"(#\s*include\s*"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(source / "engine")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
      std::smatch include;
      if (!std::regex_search(line, include, quoted)) continue;
      const fs::path name(include[1].str());
      EXPECT_TRUE(reports.count(name.filename().string()) == 0 &&
                  !name.string().starts_with("report/"))
          << entry.path() << ":" << lineNumber << ": " << line;
    }
  }
}

// Every include of the product code names the layer it comes from, from the
// root of the tree ("engine/settings.h", "platform/win/application.h"), so
// "win/" is always the main-window front end and never the platform's.
TEST(Layering, IncludesNameTheirLayer) {
  const fs::path source(STINTOR_SOURCE_DIR);
  const std::regex quoted(R"(#\s*include\s*"([^"]+)\")");
  const char* const layers[] = {"engine", "platform", "win", "dos", "report", "tools"};
  std::set<std::string> sourceNames;
  for (const char* layer : layers) {
    for (const auto& entry : fs::recursive_directory_iterator(source / layer)) {
      if (entry.is_regular_file()) sourceNames.insert(entry.path().filename().string());
    }
  }
  int scanned = 0;
  for (const char* layer : layers) {
    for (const auto& entry : fs::recursive_directory_iterator(source / layer)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        std::smatch include;
        if (!std::regex_search(line, include, quoted)) continue;
        ++scanned;
        const std::string name = include[1].str();
        // A header the build makes has no place in the tree.
        const bool made = name.find('/') == std::string::npos && sourceNames.count(name) == 0;
        EXPECT_TRUE(made || fs::exists(source / name))
            << entry.path() << ":" << lineNumber << ": " << line;
      }
    }
  }
  EXPECT_GT(scanned, 0);
}
