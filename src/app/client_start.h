#pragma once

#include "core/state/state_scope.h"

#include <functional>
#include <memory>

class AppRoot;
class ToolkitTranslator;

// The names and version the application carries, and no session bus launched on the side;
// set before the QApplication is made.
void prepareApplication();

// The running client as `main` starts it: the one state container, the translation layer
// with Qt's own texts, fonts, the root window set up and, on the next turn of the event loop,
// shown and focused.
class ClientStart {
 public:
  ClientStart();
  // `prepare` puts services in place before the client reads any (tests and benchmarks point
  // the client at a server on this machine this way).
  explicit ClientStart(const std::function<void(StateScope &)> &prepare);
  ~ClientStart();

  StateScope &scope() { return m_scope; }
  AppRoot &root() const { return *m_root; }

 private:
  // Declared first, so it outlives the window.
  StateScope m_scope;
  std::unique_ptr<ToolkitTranslator> m_toolkitTranslator;
  std::unique_ptr<AppRoot> m_root;
};
