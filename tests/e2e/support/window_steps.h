#pragma once

#include "client_window.h"
#include "core/navigation/app_route.h"
#include "run_task.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>

class GlassTextField;

// The steps a user takes in a client's window: taps, typing, tabs, the profile's management
// rows and the sheets they open.
namespace e2e_testing {

// Waits until the widget has its place, then clicks its middle.
void tap(QWidget *widget);
// Replaces the text of a field key by key; letters beyond ASCII arrive as key events too.
void typeInto(GlassTextField *field, const QString &text);
// The content of the sheet or dialog on top of the window; null when none is open.
QWidget *topSheet(const ClientWindow &window);
template <class Sheet>
Sheet *awaitSheet(const ClientWindow &window,
                  std::chrono::milliseconds patience = std::chrono::seconds(5)) {
  Sheet *found = nullptr;
  testing_support::waitUntil(
      [&] {
        QWidget *content = topSheet(window);
        found = !content ? nullptr
                         : qobject_cast<Sheet *>(content) ? qobject_cast<Sheet *>(content)
                                                          : content->findChild<Sheet *>();
        return found != nullptr;
      },
      patience);
  return found;
}
// Closes the sheet on top as a user does: a tap on the dimmed barrier beside it.
void dismissSheet(const ClientWindow &window);
// Waits until no sheet is open over the window.
bool sheetsClosed(const ClientWindow &window,
                  std::chrono::milliseconds patience = std::chrono::seconds(5));
// Picks a tab through the shell's navigation, as a tap on its entry.
void openTab(ClientWindow &window, AppRoute tab);
// Opens an administration page through its row in the profile tab.
void openFromProfile(ClientWindow &window, AppRoute route);
// Every text the widget and its children show: labels, kit texts and the names of painted rows.
QStringList textsShown(const QWidget *root);

}  // namespace e2e_testing
