#pragma once

#include "features/staff/staff_repository.h"
#include "run_task.h"
#include "venue_screen_fixture.h"

class ModalSurface;
class StaffScreen;

namespace staff_testing {

// The owner signed in, with the staff page shown in a window and its sheets at hand.
class StaffScreenFixture : public venue_testing::VenueScreenFixture {
 protected:
  StaffRepository &staff() { return scope.read<StaffRepository>(); }
  // Opens the staff page and waits for its list (or its error) to show.
  StaffScreen *open(int width = 1280);
  template <class T>
  T *sheet(const char *objectName) const {
    return inSheet<T>(QString::fromLatin1(objectName));
  }
  // Waits until the sheet named so is on top.
  template <class T>
  T *awaitSheet(const char *objectName) const {
    T *found = nullptr;
    testing_support::waitUntil([&] { return (found = sheet<T>(objectName)) != nullptr; });
    return found;
  }
  // Waits for the sheet named so on top of the window that shows `page` (the screen check's
  // windows are not the fixture's).
  template <class T>
  T *awaitSheetOver(QWidget *page, const char *objectName) const {
    T *found = nullptr;
    testing_support::waitUntil([&] {
      QWidget *content = topSheetOver(page);
      found = content ? content->findChild<T *>(QString::fromLatin1(objectName)) : nullptr;
      if (!found && content && content->objectName() == QLatin1String(objectName))
        found = qobject_cast<T *>(content);
      return found != nullptr;
    });
    return found;
  }
  static QWidget *topSheetOver(QWidget *page);
  // Taps the card of the member of that e-mail address.
  void openCard(StaffScreen *screen, const QString &email);
  std::string lastBody(const QByteArray &method, const QString &path);
  // Adds an account through the repository, bypassing the screens.
  StaffMember addMember(const QString &email, const QString &name, Role role,
                        QList<Permission> permissions = {});
  void SetUp() override;
  void dismissSheet();
  // Every toast shown since the case began.
  QStringList toasts;
};

}  // namespace staff_testing
