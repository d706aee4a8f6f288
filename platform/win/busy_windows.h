// While the program waits for the sim on its one thread, its windows keep
// painting and answering the window manager, but take no input: a click or
// a key would otherwise act in the middle of a session.
#pragma once

#include <memory>

namespace stintor::win {

class BusyWindows {
 public:
  BusyWindows();
  ~BusyWindows();
  BusyWindows(const BusyWindows&) = delete;
  BusyWindows& operator=(const BusyWindows&) = delete;

  // Handles what is waiting (paints, timers, the window manager's pings);
  // input and close requests are dropped.
  void ProcessEvents();

 private:
  // The toolkit's own: what keeps the input away.
  struct InputFilter;
  std::unique_ptr<InputFilter> filter_;
};

}  // namespace stintor::win
