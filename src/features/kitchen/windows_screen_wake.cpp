#include "features/kitchen/screen_wake.h"

#include <windows.h>

namespace {

// The display stays on while the UI thread holds the continuous execution state.
class WindowsScreenWake : public ScreenWake {
 public:
  ~WindowsScreenWake() override {
    if (m_on) SetThreadExecutionState(ES_CONTINUOUS);
  }
  void setEnabled(bool on) override {
    m_on = on;
    SetThreadExecutionState(on ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED
                               : ES_CONTINUOUS);
  }

 private:
  bool m_on = false;
};

}  // namespace

std::unique_ptr<ScreenWake> makePlatformScreenWake() {
  return std::make_unique<WindowsScreenWake>();
}
