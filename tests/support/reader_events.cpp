/*
 * Records accessibility events in one static list, because Qt's update handler is a plain function
 * with no object to pass along. The constructor empties the list, installs the handler and
 * activates the platform; the destructor undoes this in reverse. The queries scan the shared list,
 * so two recorders must not overlap in time.
 */
#include "reader_events.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>

namespace testing_support {

namespace {
QPlatformAccessibility *platformAccessibility() {
  QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
  return integration ? integration->accessibility() : nullptr;
}
}  // namespace

std::vector<ReaderEvents::Seen> &ReaderEvents::seen() {
  static std::vector<Seen> events;
  return events;
}

void ReaderEvents::record(QAccessibleEvent *event) {
  // The needed fields are copied out of the event. The object pointer is only compared later,
  // never followed, so an entry may outlive its object.
  Seen s{event->object(), event->type(), {}, event->child()};
  if (event->type() == QAccessible::StateChanged)
    s.changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
  seen().push_back(s);
}

ReaderEvents::ReaderEvents() {
  seen().clear();
  QAccessible::installUpdateHandler(&ReaderEvents::record);
  // A bridge turns this on when a reader connects; offscreen, nothing else would.
  if (QPlatformAccessibility *platform = platformAccessibility()) platform->setActive(true);
}

ReaderEvents::~ReaderEvents() {
  if (QPlatformAccessibility *platform = platformAccessibility()) platform->setActive(false);
  // A null handler stops the recording before the list is emptied.
  QAccessible::installUpdateHandler(nullptr);
  seen().clear();
}

int ReaderEvents::count(const QObject *object, QAccessible::Event type) const {
  return int(std::count_if(seen().begin(), seen().end(),
                           [&](const Seen &s) { return s.object == object && s.type == type; }));
}

int ReaderEvents::checkedChanges(const QObject *object) const {
  return int(std::count_if(seen().begin(), seen().end(), [&](const Seen &s) {
    // The flag says that the checked state changed, not its new value: checking and then
    // unchecking a box counts as two.
    return s.object == object && s.type == QAccessible::StateChanged && s.changed.checked;
  }));
}

int ReaderEvents::selectedChanges(const QObject *object) const {
  return int(std::count_if(seen().begin(), seen().end(), [&](const Seen &s) {
    return s.object == object && s.type == QAccessible::StateChanged && s.changed.selected;
  }));
}

std::vector<int> ReaderEvents::focusedChildren(const QObject *object) const {
  std::vector<int> children;
  // The list is in order of arrival, and repeated moves to one child are kept.
  for (const Seen &s : seen())
    if (s.object == object && s.type == QAccessible::Focus) children.push_back(s.child);
  return children;
}

}  // namespace testing_support
