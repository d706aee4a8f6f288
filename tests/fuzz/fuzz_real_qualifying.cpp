// Feeds arbitrary bytes to the engine as the real qualifying file.
#include "fuzz_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace stintor::fuzz;
  FuzzWorkspace& fw = FuzzWorkspace::Get();
  fw.Reset();
  auto& ws = fw.workspace();
  fw.Write(ws.RaceFolder(1) / "01qual.txt", {data, size});
  fw.Write(ws.sim / "01qual.stn", ValidUserQualifying());
  RunGrid(fw);
  return 0;
}
