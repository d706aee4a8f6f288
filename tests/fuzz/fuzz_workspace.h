// A workspace shared by the fuzz harnesses: a utility directory and a sim
// directory with a small valid race, built once per process and then held
// in memory, where the engine reads and writes it through the host layer
// without a system call. Each input is written over one of its files before
// the reader under test runs; between inputs the workspace is put back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "engine/engine_ui.h"
#include "engine/records.h"
#include "memory_file_system.h"
#include "test_support.h"

namespace stintor::fuzz {

class FuzzWorkspace {
 public:
  static FuzzWorkspace& Get();
  ~FuzzWorkspace();
  FuzzWorkspace(const FuzzWorkspace&) = delete;
  FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

  // Puts back every file as it was built, removes the files a run made, and
  // makes the utility directory current.
  void Reset();
  // Writes the input over a file of the workspace.
  void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  // An engine started up on the workspace (settings and calendar read).
  std::unique_ptr<Engine> StartedEngine();
  // An engine as the start-up on the valid workspace leaves it, started once
  // per process: for the readers that start-up does not use.
  std::unique_ptr<Engine> PreparedEngine();

  const test::Workspace& workspace() const { return ws_; }

 private:
  FuzzWorkspace();
  void Build();

  test::TempDir dir_;
  test::Workspace ws_;
  test::MemoryFileSystem files_;
  SilentUi ui_;
  std::unique_ptr<Engine> started_;
};

}  // namespace stintor::fuzz
