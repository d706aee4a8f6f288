// A workspace shared by the fuzz harnesses: a utility directory and a sim
// directory with a small valid race, built once per process in a memory
// folder where there is one. Each input is written over one of its files
// before the reader under test runs; between inputs only the files a run
// changed are put back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine_ui.h"
#include "records.h"
#include "test_support.h"

namespace stintor::fuzz {

// Answers every question with "no" and shows nothing.
class SilentUi : public EngineUi {
 public:
  void Show(const Notice&) override {}
  bool AskRetry(const Notice&) override { return false; }
  void AskStartFile(std::string&) override {}
};

class FuzzWorkspace {
 public:
  static FuzzWorkspace& Get();

  // Puts back every fixture file that differs from its first bytes, removes
  // the files a run made, and makes the utility directory current.
  void Reset();
  // Writes the input over a file of the workspace.
  void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  // An engine started up on the workspace (settings and calendar read).
  std::unique_ptr<Engine> StartedEngine();
  // An engine as the start-up on the valid workspace leaves it, started once
  // per process: for the readers that start-up does not use.
  std::unique_ptr<Engine> PreparedEngine();

  test::Workspace& workspace() { return ws_; }

 private:
  FuzzWorkspace();
  void Build();

  test::TempDir dir_;
  test::Workspace ws_;
  SilentUi ui_;
  struct Signature {
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const Signature&) const = default;
  };
  struct Built {
    std::vector<std::uint8_t> bytes;
    Signature signature;
  };
  static Signature SignatureOf(const std::filesystem::path& path);

  std::map<std::filesystem::path, Built> built_;
  std::unique_ptr<Engine> started_;
};

}  // namespace stintor::fuzz
