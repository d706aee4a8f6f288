// Feeds arbitrary bytes to the engine as the entry list file.
#include "fuzz_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace stintor::fuzz;
  FuzzWorkspace& fw = FuzzWorkspace::Get();
  fw.Reset();
  auto& ws = fw.workspace();
  fw.Write(ws.cars() / "stintor.lst", {data, size});
  RunEntryTable(fw);
  return 0;
}
