#pragma once

#include <QObject>

#include <utility>

// The change signal of every state holder. Templates cannot carry Q_OBJECT, so typed
// holders derive from this one.
class NotifierBase : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void changed();
};

// A state holder with one immutable value; every assignment notifies its watchers.
template <class T>
class ValueNotifier : public NotifierBase {
 public:
  explicit ValueNotifier(T initial = T{}, QObject *parent = nullptr)
      : NotifierBase(parent), m_value(std::move(initial)) {}

  const T &value() const { return m_value; }

  void setValue(T next) {
    m_value = std::move(next);
    emit changed();
  }

 private:
  T m_value;
};

// "Watch": run `onValue` now and after every change, for as long as `context` lives.
template <class Notifier, class Fn>
QMetaObject::Connection watch(Notifier &notifier, QObject *context, Fn onValue) {
  onValue(notifier.value());
  return QObject::connect(&notifier, &NotifierBase::changed, context,
                          [&notifier, onValue]() { onValue(notifier.value()); });
}

// "Listen": run `onValue` after every change (not now), for as long as `context` lives.
template <class Notifier, class Fn>
QMetaObject::Connection listen(Notifier &notifier, QObject *context, Fn onValue) {
  return QObject::connect(&notifier, &NotifierBase::changed, context,
                          [&notifier, onValue]() { onValue(notifier.value()); });
}
