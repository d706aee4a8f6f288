// A workspace shared by the fuzz harnesses: a utility directory and a sim
// directory with a small valid race, built once per process. Each input is
// written over one of its files before the reader under test runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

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

  // Puts every fixture file back as built and makes the utility directory
  // current.
  void Reset();
  // Writes the input over a file of the workspace.
  void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  // An engine started up on the workspace (settings and calendar read).
  std::unique_ptr<Engine> StartedEngine();

  test::Workspace& workspace() { return ws_; }

 private:
  FuzzWorkspace();
  test::TempDir dir_;
  test::Workspace ws_;
  SilentUi ui_;
};

}  // namespace stintor::fuzz
