/*
 * Carries out a user's steps in a client's window with real mouse and key events, and reads back
 * what is shown. tap() is the base of the navigation steps: openFromProfile() goes through
 * openTab(), which taps an entry of the shell's navigation. Sheets are found through the window's
 * overlay layer, where topSheet() decides what counts as open. Steps that change the window use
 * fatal assertions, which end only the step itself, so callers must check for failure before they
 * go on.
 */
#include "window_steps.h"

#include "design/glass_text_field.h"
#include "design/kit_label.h"
#include "design/kit_text.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/pressable.h"
#include "design/settings_row.h"
#include "features/profile/management_hub.h"
#include "features/profile/profile_screen.h"
#include "restaurant_client.h"
#include "shell/home_shell_page.h"
#include "shell/shell_layout.h"
#include "shell/shell_nav_entry.h"
#include "shell/shell_navigation.h"
#include "typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <variant>

using testing_support::waitUntil;

namespace e2e_testing {

void tap(QWidget *widget) {
  ASSERT_NE(widget, nullptr);
  // The wait runs the event loop, during which a rebuild may delete the widget. The guarded
  // pointer then turns null, which ends the wait early and fails the assertion instead of touching
  // a dead object.
  QPointer<QWidget> target(widget);
  // A widget built on this turn of the loop has no place until its layout has run.
  waitUntil([&] { return !target || (target->isVisible() && !target->rect().isEmpty()); });
  ASSERT_TRUE(target) << "gone before it was laid out";
  QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

void typeInto(GlassTextField *field, const QString &text) {
  ASSERT_NE(field, nullptr);
  field->input()->selectAll();
  // Deletes the selection by itself, so an empty text leaves the field empty rather than
  // unchanged.
  QTest::keyClick(field->input(), Qt::Key_Backspace);
  testing_support::typeKeys(field->input(), text);
}

QWidget *topSheet(const ClientWindow &window) {
  OverlayLayer *layer = OverlayLayer::find(window.window());
  ModalSurface *top = layer ? layer->topSurface() : nullptr;
  // A finished surface can still be the layer's top one, so it is treated as closed here.
  return top && !top->isFinished() ? top->content() : nullptr;
}

void dismissSheet(const ClientWindow &window) {
  OverlayLayer *layer = OverlayLayer::find(window.window());
  ModalSurface *top = layer ? layer->topSurface() : nullptr;
  ASSERT_TRUE(top && !top->isFinished()) << "no sheet is open";
  // The window's corner lies outside any sheet or dialog panel.
  QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(2, 2));
}

bool sheetsClosed(const ClientWindow &window, std::chrono::milliseconds patience) {
  return waitUntil([&] { return topSheet(window) == nullptr; }, patience);
}

void openTab(ClientWindow &window, AppRoute tab) {
  // Returns to the first page, so that pages opened above the shell do not cover its navigation.
  window.router().popToFirst();
  HomeShellPage *shell = window.shell();
  ASSERT_NE(shell, nullptr);
  // One index serves both lists, so the navigation must list its entries in the order of the tabs:
  // a tab at index 2 is reached by tapping entries()[2].
  const qsizetype index = shell->tabs().indexOf(tab);
  ASSERT_GE(index, 0) << routeName(tab).toStdString() << " is not a tab of this user";
  ShellNavigation *navigation = shell->shellLayout()->navigation();
  ASSERT_NE(navigation, nullptr);
  ASSERT_LT(index, navigation->entries().size());
  tap(navigation->entries()[index]);
  // The current tab alone is not enough, as later steps look up the page and need it to be built.
  ASSERT_TRUE(waitUntil([&] { return shell->currentTab() == tab && shell->tabPage(tab); }))
      << routeName(tab).toStdString() << " did not open";
}

void openFromProfile(ClientWindow &window, AppRoute route) {
  openTab(window, AppRoute::ProfileRoute);
  // An assertion that failed in openTab() returned only from there, so the failure is checked
  // before using the profile tab.
  if (::testing::Test::HasFatalFailure()) return;
  const auto *signedIn = std::get_if<AuthSignedIn>(&window.client().auth().value());
  ASSERT_NE(signedIn, nullptr);
  // Rows are looked up by their text, so the route is first translated into its title through the
  // hub entries for this user. No title means the user is not offered that page.
  std::optional<TextKey> title;
  for (const HubEntry &entry : managementHub(signedIn->user()))
    if (entry.route == route) title = entry.title;
  ASSERT_TRUE(title) << routeName(route).toStdString() << " is not offered to this user";
  auto *profile = window.tab<ProfileScreen>(AppRoute::ProfileRoute);
  ASSERT_NE(profile, nullptr);
  SettingsRow *row = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // Looked up again on each poll, so a row replaced by a rebuild of the profile is not kept from
    // an earlier pass.
    row = profile->row(title->toString());
    return row && row->isVisible() && !row->rect().isEmpty();
  }));
  tap(row);
  ASSERT_TRUE(waitUntil([&] { return window.router().topRoute() == route; }))
      << routeName(route).toStdString() << " did not open";
}

// The result is grouped by widget type, not by position on screen, so tests should look for a text
// rather than rely on its order. A null root gives an empty list, which lets the result of
// topSheet() be passed in directly.
QStringList textsShown(const QWidget *root) {
  QStringList texts;
  if (!root) return texts;
  // Visibility is judged relative to the root: a child hidden inside it is left out, while a root
  // that is itself not on screen still yields its texts. The root's own text is not included,
  // since only its children are searched.
  for (const QLabel *label : root->findChildren<QLabel *>())
    if (label->isVisibleTo(root)) texts << label->text();
  for (const KitText *text : root->findChildren<KitText *>())
    if (text->isVisibleTo(root)) texts << text->text();
  for (const KitLabel *label : root->findChildren<KitLabel *>())
    if (label->isVisibleTo(root)) texts << label->text();
  // Rows that paint their own texts are read by the name they give a reader.
  for (const Pressable *row : root->findChildren<Pressable *>())
    if (row->isVisibleTo(root) && !row->accessibleName().isEmpty()) texts << row->accessibleName();
  return texts;
}

}  // namespace e2e_testing
