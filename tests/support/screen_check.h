#pragma once

#include "design/glass_palette.h"
#include "design/glass_quality.h"
#include "long_names_seed.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

class QWidget;
class Translations;

namespace screen_check {

// One way a user may see a screen: theme, glass level, reading direction and window width.
struct ScreenLook {
  Brightness brightness = Brightness::light;
  GlassQuality glass = GlassQuality::full;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  int width = 1280;

  // "dark solid rtl 480"
  QString name() const;
};

// Every combination of light/dark × full/solid glass × left-to-right/right-to-left × 1280/480.
std::vector<ScreenLook> allLooks();

// Builds the screen to check; the check owns it and puts it into a window of the look's
// width (the theme, glass and direction already in force), so building it with no parent is
// right. Return nullptr to skip a look.
using ScreenFactory = std::function<QWidget *(const ScreenLook &look)>;

struct CheckOptions {
  // Window height in every look.
  int height = 800;
  // When set, right-to-left looks switch it to "ar" and left-to-right ones to "en" while the
  // screen is built and checked; the language in force before is restored at the end.
  Translations *translations = nullptr;
  // Called once the screen is shown and laid out, before the rules run (open a sheet, type
  // a note...). The events are processed again afterwards.
  std::function<void(QWidget *screen, const ScreenLook &look)> prepare;
};

// The rules, each a line of the answer when broken:
//  - "clipped":  a visible widget reaches outside its parent (children of a scroll area's
//                viewport may, that is what scrolling is for);
//  - "cut text": a text is drawn past its widget's edge without ending in an ellipsis, or a
//                wrapped label is lower than its lines at its width;
//  - "overlap":  two interactive widgets (buttons, fields, kit pressables, anything that takes
//                focus by Tab) share pixels, unless they lie on two full-size layers;
//  - "contrast": a text's colour against what the window shows behind it, from grab()
//                pixels, is below 4.5:1;
//  - "direction": on a right-to-left page, a left-to-right text (a Latin name, a price) that
//                starts its line sits at the left of its widget with room to its right
//                (widgets that end a row on purpose carry kReadingEndProperty);
//  - "shape":    at solid glass, a control that can be pressed (not a text link) stands less
//                than 3:1 from its surroundings by both its fill and its outline;
//  - "cut":      an open sheet or dialog cuts a part of its body although it could still grow
//                (it is below the height the window gives it);
//  - "clipped row": a row that scrolls across without a bar (chips) hides controls at a side
//                without fading out there.
// Each line starts with the look's name and names the widget by class, object name and text.
// While a sheet or dialog is open only it is judged (the page lies dimmed behind it); its
// contrast is still measured on what the window shows, the page included.
QStringList checkWidget(QWidget *window);

// For CheckOptions::prepare: runs `open`, which opens a sheet or dialog over `screen`, and
// waits until it rests in place. False when none opened.
bool openSheet(QWidget *screen, const std::function<void()> &open);

// A run of text a widget paints, where it lies in the widget.
struct PaintedText {
  QString text;
  QRectF rect;
};
// The texts `widget` paints itself (not its children), one entry per drawn run, in order.
std::vector<PaintedText> paintedTexts(QWidget *widget);

// The lowest contrast, as the check measures it, of the texts `widget` paints where its window
// shows them; none when it shows no text. Unlike the check it spares no disabled control.
std::optional<double> lowestContrast(QWidget *widget);

// Builds the screen in every look of `looks` and checks it: the failures of all looks, empty
// when the screen passes. Use with EXPECT_THAT(failures, IsEmpty()) or
// EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').
QStringList checkScreen(const ScreenFactory &factory, const CheckOptions &options = {},
                        const std::vector<ScreenLook> &looks = allLooks());

}  // namespace screen_check
