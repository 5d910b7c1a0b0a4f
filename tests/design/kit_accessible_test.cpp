/*
 * Checks what a screen reader is told about the kit's widgets by asking Qt's accessibility
 * interface for role, state, name and actions instead of looking at the widgets themselves. Tests
 * that care about announcements create a ReaderEvents recorder before they change anything, then
 * compare its count for one object and one kind of event. The switch, segment and chip tests keep
 * an interface pointer across a change, so the interface has to report the live state and not a
 * copy.
 */
#include "design/kit_accessible.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/glass_chip.h"
#include "design/kit_context.h"
#include "design/kit_text.h"
#include "design/loading_view.h"
#include "design/money_text.h"
#include "design/overlay_layer.h"
#include "design/segmented_control.h"
#include "design/toast.h"
#include "design/toggle_switch.h"

#include "printers.h"
#include "reader_events.h"
#include "run_task.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::ReaderEvents;

// The interface belongs to Qt's accessibility cache and goes away with the widget, so callers may
// hold the pointer while the widget lives but must not delete it.
QAccessibleInterface *reader(QWidget *widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

TEST(KitAccessible, SwitchIsACheckBoxThatSaysItsStateAndToggles) {
  ReaderEvents events;
  QWidget window;
  auto *toggle = new ToggleSwitch(false, &window);
  toggle->setAccessibleName(QStringLiteral("Ready sound"));
  window.show();
  QAccessibleInterface *iface = reader(toggle);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::CheckBox);
  EXPECT_TRUE(iface->state().checkable);
  EXPECT_FALSE(iface->state().checked);
  EXPECT_EQ(iface->text(QAccessible::Name), "Ready sound");

  // A change made from code must reach the reader too, and just once, or the state would be spoken
  // twice.
  toggle->setChecked(true);
  EXPECT_TRUE(iface->state().checked);
  EXPECT_EQ(events.checkedChanges(toggle), 1);

  // A reader's toggle asks for the other value, as a click does.
  QSignalSpy asked(toggle, &ToggleSwitch::toggled);
  ASSERT_NE(iface->actionInterface(), nullptr);
  iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_EQ(asked.count(), 1);
  // The switch stands at true here, so the value asked for is false.
  EXPECT_FALSE(asked.first().first().toBool());
}

TEST(KitAccessible, SegmentsAndChipsSayWhichIsSelected) {
  ReaderEvents events;
  QWidget window;
  auto *segments = new SegmentedControl({{"day", "Day"}, {"week", "Week"}}, "day", &window);
  auto *chip = new GlassChip(QStringLiteral("Terrace"), &window);
  chip->setCount(3);
  window.show();

  // Children come in the order the options were given, so cells[0] is "day". The size is asserted
  // before the list is indexed.
  QList<QAccessibleInterface *> cells;
  for (int i = 0; i < reader(segments)->childCount(); ++i) cells << reader(segments)->child(i);
  ASSERT_EQ(cells.size(), 2);
  EXPECT_EQ(cells[0]->role(), QAccessible::RadioButton);
  EXPECT_TRUE(cells[0]->state().checkable);
  EXPECT_TRUE(cells[0]->state().checked);
  EXPECT_FALSE(cells[1]->state().checked);
  segments->setSelected("week");
  EXPECT_FALSE(cells[0]->state().checked);
  EXPECT_TRUE(cells[1]->state().checked);
  // The change is reported on the segment that became selected, not on the control as a whole.
  EXPECT_EQ(events.checkedChanges(cells[1]->object()), 1);

  QAccessibleInterface *chipReader = reader(chip);
  EXPECT_EQ(chipReader->role(), QAccessible::Button);
  EXPECT_TRUE(chipReader->state().checkable);
  EXPECT_FALSE(chipReader->state().checked);
  // The count is part of the name: label "Terrace" with count 3 reads as "Terrace 3".
  EXPECT_EQ(chipReader->text(QAccessible::Name), "Terrace 3");
  chip->setSelected(true);
  EXPECT_TRUE(chipReader->state().checked);
  EXPECT_EQ(events.checkedChanges(chip), 1);
}

TEST(KitAccessible, TextsAreLabelsAndTheSpinnerIsNamedInTheLanguage) {
  StateScope scope;
  Translations &t = scope.read<Translations>();
  t.setAppLocale(QStringLiteral("de"));
  QWidget window;
  auto *kit = new KitContext(&window);
  kit->setTranslations(&t);
  auto *text = new KitText(QStringLiteral("Open bills"), KitTextStyle{}, &window);
  auto *money = new MoneyText(1250, &window);
  auto *spinner = new ProgressSpinner(24, &window);
  window.show();
  EXPECT_EQ(reader(text)->role(), QAccessible::StaticText);
  EXPECT_EQ(reader(text)->text(QAccessible::Name), "Open bills");
  EXPECT_EQ(reader(money)->role(), QAccessible::StaticText);
  // Only the presence of a name is checked, as this test sets no money locale or currency on the
  // context.
  EXPECT_FALSE(reader(money)->text(QAccessible::Name).isEmpty());
  EXPECT_EQ(reader(spinner)->role(), QAccessible::ProgressBar);
  EXPECT_TRUE(reader(spinner)->state().busy);

  // Kept for the comparison after the switch to Arabic: a name stored when the spinner was built
  // would still equal it.
  const QString german = t.text(TextKey(u"common.loading"));
  EXPECT_EQ(reader(spinner)->text(QAccessible::Name), german);
  t.setAppLocale(QStringLiteral("ar"));
  EXPECT_NE(reader(spinner)->text(QAccessible::Name), german);
  EXPECT_EQ(reader(spinner)->text(QAccessible::Name), t.text(TextKey(u"common.loading")));
}

TEST(KitAccessible, EveryToastIsReadOutAsAnAlert) {
  ReaderEvents events;
  QWidget window;
  new KitContext(&window);
  window.resize(800, 600);
  window.show();
  OverlayLayer &layer = OverlayLayer::of(&window);
  // In milliseconds; the middle figure is the stay. 200 leaves time to inspect the toast after
  // `shown` and before it leaves.
  layer.setToastTimings({20, 200, 20});
  QSignalSpy shown(&layer.toasts(), &ToastQueue::shown);
  showToast(&window, QStringLiteral("Table saved"));
  ASSERT_TRUE(testing_support::waitUntil([&] { return shown.count() == 1; }));
  Toast *toast = layer.toasts().current();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(reader(toast)->role(), QAccessible::AlertMessage);
  EXPECT_EQ(reader(toast)->text(QAccessible::Name), "Table saved");
  EXPECT_EQ(events.count(toast, QAccessible::Alert), 1);
}

}  // namespace
