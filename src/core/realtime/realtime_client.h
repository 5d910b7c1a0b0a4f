#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>

class StateScope;

// The realtime channel while a user is signed in.
class RealtimeClient : public QObject {
  Q_OBJECT
 public:
  explicit RealtimeClient(StateScope &scope);
  ~RealtimeClient() override;

  void start();
  QCoro::Task<> disconnect();
  bool active() const { return m_active; }

  void setOnAccessRevoked(std::function<void()> hook) { m_onAccessRevoked = std::move(hook); }

 private:
  bool m_active = false;
  std::function<void()> m_onAccessRevoked;
};
