// The engine must stay free of any toolkit: it is shared by three front ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

TEST(Layering, EngineIncludesNoToolkitHeader) {
  const std::regex toolkit(R"(#\s*include\s*[<"](Q[A-Za-z]+|SDL[^>"]*|png\.h)[>"])");
  int scanned = 0;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(STINTOR_SOURCE_DIR) / "engine")) {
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
  EXPECT_GT(scanned, 0) << "no engine sources found";
}
