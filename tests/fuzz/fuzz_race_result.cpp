// Feeds arbitrary bytes to the engine as the race result file.
#include "fuzz_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace stintor::fuzz;
  FuzzWorkspace& fw = FuzzWorkspace::Get();
  fw.Reset();
  auto& ws = fw.workspace();
  fw.Write(ws.util / "01race.stn", {data, size});
  fw.Write(ws.util / "Stintor.pts", ValidSeasonTable());
  RunScoring(fw);
  return 0;
}
