/*
 * Prepares the signed-in venue window for staff tests and gives them ways to reach what is shown
 * there. SetUp runs the base fixture first, then removes the animations and starts recording
 * toasts; open() puts the staff page in the window and returns once members or an empty state
 * show. Sheets are found through the window's OverlayLayer, and request bodies are read from the
 * request log.
 */
#include "staff_screen_fixture.h"

#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/toast.h"
#include "features/branches/branches_notifier.h"
#include "features/staff/staff_member_card.h"
#include "features/staff/staff_screen.h"
#include "run_task.h"

namespace staff_testing {

void StaffScreenFixture::SetUp() {
  VenueScreenFixture::SetUp();
  // A fatal failure in the base SetUp returns from that function alone, so without this check the
  // lines below could use a window that was not set up.
  if (HasFatalFailure()) return;
  // Toasts come and go without animation, so one never waits behind another; sheets leave at
  // once, so what they held is gone when the case looks.
  OverlayLayer::of(window.get()).setToastTimings({0, 1, 0});
  context->setAccessibility({.highContrast = false, .reduceMotion = true});
  // The window is the context object, so the connection ends with it and the lambda is not called
  // afterwards.
  QObject::connect(&OverlayLayer::of(window.get()).toasts(), &ToastQueue::shown, window.get(),
                   [this](const QString &message) { toasts << message; });
}

// Gives null when the page has no overlay layer, when no surface is open, or when the top one has
// already finished, so a sheet on its way out is not taken for an open one.
QWidget *StaffScreenFixture::topSheetOver(QWidget *page) {
  OverlayLayer *layer = OverlayLayer::find(page);
  ModalSurface *top = layer ? layer->topSurface() : nullptr;
  return top && !top->isFinished() ? top->content() : nullptr;
}

void StaffScreenFixture::dismissSheet() {
  OverlayLayer *layer = OverlayLayer::find(window.get());
  ModalSurface *top = layer ? layer->topSurface() : nullptr;
  ASSERT_TRUE(top);
  top->dismiss();
}

// The window holds the page through show(), and the caller just borrows the pointer. An empty
// state also ends the first wait, so a failed load or an empty company does not hold it up.
StaffScreen *StaffScreenFixture::open(int width) {
  auto *screen = new StaffScreen(scope);
  show(screen, width);
  testing_support::waitUntil(
      [&] { return !screen->cards().isEmpty() || screen->emptyState() != nullptr; });
  // The forms take the branches known when they open, as a user who waits a moment would.
  testing_support::waitUntil([&] { return !scope.read<BranchesNotifier>().branches().isEmpty(); });
  QCoreApplication::processEvents();
  return screen;
}

void StaffScreenFixture::openCard(StaffScreen *screen, const QString &email) {
  for (StaffMemberCard *card : screen->cards())
    if (card->member().email() == email) {
      tap(card);
      return;
    }
  ADD_FAILURE() << "no card for " << email.toStdString();
}

// An empty string means no such request was logged; otherwise the latest match is given, dumped as
// compact JSON.
std::string StaffScreenFixture::lastBody(const QByteArray &method, const QString &path) {
  const auto sent = log().matching(method, path);
  return sent.empty() ? std::string() : sent.back().body.dump();
}

// Puts the account in the b-hall branch. An open staff page is not told, so callers refresh the
// list or add before opening. The check is an EXPECT because ASSERT cannot be used in a function
// that returns a value; on failure a default member comes back.
StaffMember StaffScreenFixture::addMember(const QString &email, const QString &name, Role role,
                                          QList<Permission> permissions) {
  const Result<StaffCredentials> created = testing_support::runTask(
      staff().create({QStringLiteral("b-hall")}, email, name, permissions, role));
  EXPECT_NE(created.value(), nullptr);
  return created.value() ? created.value()->staff() : StaffMember();
}

}  // namespace staff_testing
