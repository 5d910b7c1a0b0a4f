#pragma once

#include <QAccessible>

#include <vector>

namespace testing_support {

// Turns the platform's accessibility on for the test and keeps every event a screen reader
// would be sent, as a reader's bridge would receive them; both end with the object.
class ReaderEvents {
 public:
  ReaderEvents();
  ~ReaderEvents();
  ReaderEvents(const ReaderEvents &) = delete;
  ReaderEvents &operator=(const ReaderEvents &) = delete;

  int count(const QObject *object, QAccessible::Event type) const;
  // State changes of `object` that name the checked (or the selected) state.
  int checkedChanges(const QObject *object) const;
  int selectedChanges(const QObject *object) const;
  // The children of `object` that focus events moved to, in order (-1: the object itself).
  std::vector<int> focusedChildren(const QObject *object) const;

 private:
  struct Seen {
    const QObject *object;
    QAccessible::Event type;
    QAccessible::State changed;
    int child = -1;
  };
  static void record(QAccessibleEvent *event);
  static std::vector<Seen> &seen();
};

}  // namespace testing_support
