#pragma once

class ScreenWake;

// Holds the screen wake lock while active: asked once on each change, released at the end.
class KeepAwake {
 public:
  explicit KeepAwake(ScreenWake &wake) : m_wake(wake) {}
  ~KeepAwake();
  KeepAwake(const KeepAwake &) = delete;
  KeepAwake &operator=(const KeepAwake &) = delete;

  void setActive(bool active);
  bool isActive() const { return m_active; }

 private:
  ScreenWake &m_wake;
  bool m_active = false;
};
