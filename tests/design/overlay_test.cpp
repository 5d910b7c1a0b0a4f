/*
 * Drives sheets, confirmations, pickers and toasts in real windows with simulated mouse and keys,
 * and checks their answers, their geometry and where focus goes. Opening a modal starts a task and
 * puts a surface on the window's OverlayLayer at once. The test then acts on that surface, found
 * through the layer, and only afterwards hands the task to runTask to collect the answer. The
 * Window helper reduces motion unless told otherwise; the tests of toast timing turn motion back
 * on, as they depend on the entrance and exit running.
 */
#include "design/adaptive_sheet.h"
#include "design/ambient_background.h"
#include "design/app_frame.h"
#include "design/confirm_action.h"
#include "design/dialog_frame.h"
#include "design/glass_button.h"
#include "design/glass_quality_notifier.h"
#include "design/glass_quality_storage.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/money_text.h"
#include "design/option_picker.h"
#include "design/overlay_layer.h"
#include "design/sheet_drag_dismiss.h"
#include "design/snack_offset_scope.h"
#include "design/themed_label.h"
#include "design/toast.h"
#include "support/printers.h"
#include "support/run_task.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// A shown window with a kit context and a focused field standing for the page. `window` has to
// stay the first member: the other two are created as its children in their initialisers, and it
// deletes them.
struct Window {
  QWidget window;
  KitContext *kit = new KitContext(&window);
  QLineEdit *pageField = new QLineEdit(&window);
  explicit Window(QSize size = {1000, 700}, bool reduceMotion = true) {
    AccessibilityFlags flags;
    flags.reduceMotion = reduceMotion;
    kit->setAccessibility(flags);
    window.resize(size);
    pageField->setGeometry(10, 10, 200, 30);
    window.show();
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Gives the page the focus before anything opens, so a test can see whether closing a modal
    // brings it back.
    pageField->setFocus();
  }
  OverlayLayer &layer() { return OverlayLayer::of(&window); }
  // Null while no modal is open, which is how tests check that one did or did not appear.
  ModalSurface *top() { return layer().topSurface(); }
};

// Builds the content for a sheet. The field is returned without a parent, for the sheet to take
// in, and its object name lets a test find it below the surface.
QWidget *fieldContent(ModalSurface &) {
  auto *field = new GlassTextField(QStringLiteral("Name"));
  field->setObjectName(QStringLiteral("nameField"));
  return field;
}

TEST(AdaptiveSheet, IsACentredDialogFromSixHundredPixelsElseABottomSheetWithHandle) {
  struct Case {
    int width;
    bool wide;
  };
  for (const Case c : {Case{599, false}, Case{600, true}, Case{1280, true}, Case{480, false}}) {
    SCOPED_TRACE(c.width);
    Window w({c.width, 820});
    ModalSurface *surface = openAdaptiveSheet(&w.window, QStringLiteral("New table"), fieldContent);
    EXPECT_EQ(surface->isWide(), c.wide);
    EXPECT_EQ(surface->frame()->isHandleShown(), !c.wide);
    // panelRect is in the panel's own coordinates, so it is moved by the panel's position before
    // it is compared with the window.
    const QRectF panel = surface->panel()->panelRect().translated(surface->panel()->pos());
    if (c.wide) {
      EXPECT_LE(panel.width(), 480);
      EXPECT_NEAR(panel.center().x(), c.width / 2.0, 1);
      // Half of the window height of 820.
      EXPECT_NEAR(panel.center().y(), 410, 1);
    } else {
      // A bottom sheet keeps 8 pixels from the left, right and bottom edges: in the 480 wide
      // window it spans 8 to 472 and ends at 812.
      EXPECT_NEAR(panel.left(), 8, 1);
      EXPECT_NEAR(panel.right(), c.width - 8, 1);
      EXPECT_NEAR(panel.bottom(), 820 - 8, 1);
    }
  }
}

// Stands for application code that awaits a sheet. The task is taken by value so that it lives in
// the coroutine's own frame, while `ended` and `answer` belong to the caller and have to outlive
// it. The caller drops the returned task; the coroutine runs on without it.
QCoro::Task<> keepAnswer(QCoro::Task<std::optional<QVariant>> sheet, bool *ended,
                         std::optional<QVariant> *answer) {
  *answer = co_await std::move(sheet);
  *ended = true;
}

// The flow awaiting a sheet hears "dismissed" at once when the window goes first, without a
// turn of the event loop: a flow left suspended would never end.
TEST(AdaptiveSheet, WindowClosingUnderAnOpenSheetEndsTheWaitingFlow) {
  // On the heap so the window can be destroyed in mid-test while the flags the flow writes to stay
  // alive.
  auto w = std::make_unique<Window>();
  bool ended = false;
  // Starts with a value, so finding it empty at the end proves that the flow wrote "dismissed" and
  // did not merely stop.
  std::optional<QVariant> answer = QVariant(1);
  keepAnswer(showAdaptiveSheet(&w->window, QStringLiteral("New table"), fieldContent), &ended,
             &answer);
  ASSERT_NE(w->top(), nullptr);
  EXPECT_FALSE(ended);
  // No event is processed between this and the checks, so the flow has to be resumed from within
  // the destruction.
  w.reset();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(answer.has_value());
}

TEST(ConfirmAction, BarrierTapDeclinesAndTheDangerButtonConfirms) {
  {
    Window w;
    auto task = confirmAction(&w.window, QStringLiteral("Void bill"), QStringLiteral("Void?"));
    ASSERT_NE(w.top(), nullptr);
    // A point near the corner lies on the barrier, as the dialog is centred in the 1000 by 700
    // window.
    QTest::mouseClick(w.top(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(runTask(std::move(task)));
  }
  {
    Window w;
    auto task = confirmAction(&w.window, QStringLiteral("Void bill"), QStringLiteral("Void?"),
                              QStringLiteral("This cannot be undone."));
    ASSERT_NE(w.top(), nullptr);
    auto *button = w.top()->findChild<GlassButton *>(QStringLiteral("confirmButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->variant(), GlassButtonVariant::danger);
    // The click comes before the task is run; the task holds the answer until runTask collects it.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(runTask(std::move(task)));
  }
}

TEST(ConfirmAction, WithoutMessageTheButtonIsTheOnlyContent) {
  Window w;
  auto task = confirmAction(&w.window, QStringLiteral("Delete"), QStringLiteral("Delete table?"));
  QWidget *content = w.top()->content();
  // findChildren searches the whole tree below the content, so a count of 1 rules out an empty
  // message label or a wrapper as well.
  EXPECT_EQ(content->findChildren<QWidget *>().size(), 1);
  // Closing by the button in the frame counts as declining, just like a tap on the barrier.
  w.top()->frame()->closeButton()->tapped();
  EXPECT_FALSE(runTask(std::move(task)));
}

// Answers queued on the layer are used up in the order they were queued, one for each call, so a
// test of other code can pass through a modal without operating it.
TEST(ModalSeam, QueuedAnswersReturnAtOnceWithoutShowingAnything) {
  Window w;
  w.layer().answerNextConfirm(true);
  // A picker answer is the index of an option, here the third, "de"; nullopt below stands for a
  // dismissed picker.
  w.layer().answerNextPick(2);
  w.layer().answerNextPick(std::nullopt);
  EXPECT_TRUE(runTask(confirmAction(&w.window, QStringLiteral("Go"), QStringLiteral("Sure?"))));
  std::vector<PickerOption<QString>> options = {{QStringLiteral("tr"), QStringLiteral("Türkçe")},
                                                {QStringLiteral("en"), QStringLiteral("English")},
                                                {QStringLiteral("de"), QStringLiteral("Deutsch")}};
  EXPECT_EQ(runTask(showOptionPicker(&w.window, options, QStringLiteral("Language"))),
            std::optional<QString>(QStringLiteral("de")));
  EXPECT_EQ(runTask(showOptionPicker(&w.window, options, QStringLiteral("Language"))),
            std::nullopt);
  EXPECT_EQ(w.top(), nullptr);
}

// The values differ from the row numbers, so a picker that gave back the index instead of the
// value would be noticed.
std::vector<PickerOption<int>> threeOptions() {
  return {
      {10, QStringLiteral("Ten")}, {20, QStringLiteral("Twenty")}, {30, QStringLiteral("Thirty")}};
}

TEST(OptionPicker, MarksOnlyTheSelectedValueAndGivesTheTappedOne) {
  struct Case {
    std::optional<int> selected;
    int checkedRow;
  };
  // 99 is not among the options and marks no row, the same as no selection; -1 never equals a row
  // index.
  for (const Case c : {Case{20, 1}, Case{99, -1}, Case{std::nullopt, -1}}) {
    Window w;
    auto task = showOptionPicker(&w.window, threeOptions(), QStringLiteral("Pick"), c.selected);
    auto *list = w.top()->findChild<OptionList *>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->rows()[i]->isSelected(), i == c.checkedRow);
    // Always taps the third row, so the answer is 30 whatever was selected before.
    QTest::mouseClick(list->rows()[2], Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), std::optional<int>(30));
  }
}

// Keyboard focus lands on the current value's row, so arrows and Enter start from it.
TEST(OptionPicker, FocusStartsOnTheSelectedRow) {
  struct Case {
    std::optional<int> selected;
    int focusedRow;
  };
  // Without a selection, or with one that is not offered, focus falls back to the first row.
  for (const Case c : {Case{30, 2}, Case{20, 1}, Case{std::nullopt, 0}, Case{99, 0}}) {
    Window w;
    auto task = showOptionPicker(&w.window, threeOptions(), QStringLiteral("Pick"), c.selected);
    auto *list = w.top()->findChild<OptionList *>();
    ASSERT_NE(list, nullptr);
    // Polled for up to a second, so focus may also arrive in a later turn of the event loop.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == list->rows()[c.focusedRow]; }, 1000))
        << c.focusedRow;
    // Answers the picker so that the task ends before the window is destroyed.
    QTest::mouseClick(list->rows()[0], Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(task)), std::optional<int>(10));
  }
}

// A storage with nothing in it: load answers nullopt before it returns, and save drops the value,
// so no setting is carried from one run to another.
class NoStoredQuality : public GlassQualityStorage {
 public:
  void load(std::function<void(std::optional<QString>)> done) override { done(std::nullopt); }
  void save(const QString &) override {}
};

// As in the app: the frame owning the context is a child of the window, and the overlay
// layer its sibling. A sheet opened from a page takes the frame's theme, accent and money.
TEST(AdaptiveSheet, ReadsTheThemeAndMoneyOfTheFrameItOpensOver) {
  // The storage and the notifier are declared before the window, so they are destroyed after it
  // and outlive the frame that was given them.
  NoStoredQuality storage;
  GlassQualityNotifier quality(storage, QString());
  QWidget window;
  auto *frame = new AppFrame(quality, &window);
  auto *layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
  // Theme, locale and currency are all set on the frame's context, so a sheet that took them from
  // another context would give itself away below.
  AppTheme dark = buildAppTheme(Brightness::dark, QColor(0x2E, 0x6B, 0xE6));
  frame->kit().setTheme(dark);
  frame->kit().setMoney(QStringLiteral("en"), QStringLiteral("USD"));
  auto *page = new QWidget;
  frame->setChild(page);
  window.resize(1000, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // Filled in by the builder. As QPointers they turn null if the sheet deletes its content, so the
  // assertion further down fails instead of reading freed memory.
  QPointer<ThemedLabel> label;
  QPointer<MoneyText> money;
  QPointer<GlassButton> send;
  auto task = showAdaptiveSheet(page, QStringLiteral("Total"), [&](ModalSurface &) {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    label = new ThemedLabel(QStringLiteral("Due"), TextRole::bodyMedium, &GlassPalette::text);
    money = new MoneyText(150);
    send = new GlassButton(QStringLiteral("Send"), GlassButtonVariant::primary);
    column->addWidget(label);
    column->addWidget(money);
    column->addWidget(send);
    return content;
  });
  QCoreApplication::processEvents();
  ASSERT_TRUE(label && money && send);
  // Compares addresses: the button must use the very context of the frame, not another one with
  // equal values.
  EXPECT_EQ(&send->kit(), &frame->kit());
  EXPECT_EQ(send->glass().accent, dark.palette.accent);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), dark.palette.text);
  EXPECT_EQ(money->text(), formatMoney(page, 150));
  QWidget elsewhere;
  // Guards the check above: if a widget outside the frame formatted 150 the same way, the equality
  // would prove nothing about the context.
  EXPECT_NE(money->text(), formatMoney(&elsewhere, 150)) << "the default context formats alike";
  OverlayLayer::of(page).topSurface()->close({});
  // Closing with an empty value is still an answer: the result holds an empty QVariant, whereas a
  // dismissed sheet gives nullopt.
  EXPECT_EQ(runTask(std::move(task)), std::optional<QVariant>(QVariant()));
}

// A caret blinking or a button's hover repaints a small part of an open sheet on its own:
// the frost there must be the one painted with the whole sheet, not a lighter patch.
TEST(AdaptiveSheet, APartRepaintedAloneShowsTheSameFrost) {
  QWidget window;
  auto *kit = new KitContext(&window);
  // Motion is reduced so that the two pictures differ by the repaint alone and not by a moving
  // background or sheet.
  kit->setAccessibility({.highContrast = false, .reduceMotion = true});
  window.resize(900, 640);
  auto *page = new AmbientBackground(&window);
  page->setGeometry(window.rect());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // An empty widget that stands for a caret or a hovered button: repainting it forces its small
  // area to be painted again with all that lies beneath it.
  QWidget *spot = nullptr;
  openAdaptiveSheet(&window, QStringLiteral("Reply"), [&](ModalSurface &) {
    auto *body = new QWidget;
    body->setMinimumSize(360, 80);
    spot = new QWidget(body);
    spot->setGeometry(120, 8, 60, 24);
    return body;
  });
  ASSERT_TRUE(spot);
  QTest::qWait(50);
  window.repaint();
  // Takes the pixels as they stand on the screen. Grabbing through the widget would render the
  // whole window anew and hide the difference looked for.
  const auto shown = [&] { return window.screen()->grabWindow(window.winId()).toImage(); };
  const QImage whole = shown().convertToFormat(QImage::Format_RGB32);
  // repaint paints at once, not in a later turn of the event loop, and only for the area of this
  // widget.
  spot->repaint();
  const QImage part = shown().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(whole.size(), part.size());
  // The spot with 4 pixels around it, so a seam at its edge is caught too, clipped to the picture
  // so that no pixel outside is read.
  const QRect around =
      QRect(spot->mapTo(&window, QPoint(0, 0)), spot->size()).adjusted(-4, -4, 4, 4) &
      QRect(QPoint(0, 0), whole.size() / whole.devicePixelRatio());
  int worst = 0;
  for (int y = around.top(); y <= around.bottom(); ++y)
    for (int x = around.left(); x <= around.right(); ++x) {
      const QColor a = whole.pixelColor(x, y);
      const QColor b = part.pixelColor(x, y);
      worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                        std::abs(a.blue() - b.blue())});
    }
  // The largest difference found in a single colour channel; 2 steps of 255 are tolerated.
  EXPECT_LE(worst, 2) << "the repainted part differs by " << worst << " in a channel";
}

TEST(AdaptiveSheet, EscClosesTheSheetAndFocusReturnsToThePage) {
  Window w({480, 820});
  auto task = showAdaptiveSheet(&w.window, QStringLiteral("New table"), fieldContent);
  ASSERT_NE(w.top(), nullptr);
  // The key goes to the widget that holds the focus, as from a real keyboard, so Escape has to
  // work from inside the sheet's content.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(runTask(std::move(task)), std::nullopt);
  EXPECT_TRUE(w.pageField->hasFocus());
}

// Focus goes back to the row a sheet was opened from, also when the page builds its rows anew:
// at once as the answer arrives, a moment later (a reload), or while the sheet is still open.
TEST(AdaptiveSheet, FocusReturnsToTheRowItWasOpenedFromOrTheRowBuiltInItsPlace) {
  // When the page replaces its rows: not at all, as the answer arrives, 300 ms after it, or before
  // the sheet is closed.
  enum class Rebuild { never, onAnswer, later, whileOpen };
  for (const Rebuild rebuild :
       {Rebuild::never, Rebuild::onAnswer, Rebuild::later, Rebuild::whileOpen}) {
    SCOPED_TRACE(int(rebuild));
    Window w({480, 820});
    // A widget has keyboard focus only while its window is active, so the checks of hasFocus
    // depend on this.
    QApplication::setActiveWindow(&w.window);
    std::vector<QPointer<GlassButton>> rows;
    const auto build = [&] {
      // The rows may already be gone, as in the `later` case; the QPointer is then null, and
      // deleting null does nothing.
      for (const QPointer<GlassButton> &row : rows) delete row.data();
      rows.clear();
      for (int i = 0; i < 2; ++i) {
        auto *row = new GlassButton(QStringLiteral("Garden %1").arg(i + 1),
                                    GlassButtonVariant::glass, &w.window);
        // Both rows share this object name, so a rebuilt row can be told from its neighbour only
        // by its accessible name and its place.
        row->setObjectName(QStringLiteral("tableRow"));
        row->setAccessibleName(row->label());
        row->setGeometry(10, 100 + 60 * i, 200, 48);
        row->show();
        rows.push_back(row);
      }
    };
    build();
    // Uses the second row, so that simply focusing the first button on the page would not pass.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    ASSERT_TRUE(rows[1]->hasFocus());
    auto task = showAdaptiveSheet(&w.window, QStringLiteral("Edit table"), fieldContent);
    ASSERT_NE(w.top(), nullptr);
    ASSERT_FALSE(rows[1]->hasFocus());
    if (rebuild == Rebuild::whileOpen) build();
    if (rebuild == Rebuild::onAnswer || rebuild == Rebuild::later)
      QObject::connect(w.top(), &ModalSurface::finished, &w.window, [&] {
        // The rows are rebuilt inside the signal handler, while the sheet is still finishing.
        if (rebuild == Rebuild::onAnswer) return build();
        // Here the rows vanish at once and come back after 300 ms, so for a while there is no row
        // to give the focus to.
        for (const QPointer<GlassButton> &row : rows) delete row.data();
        QTimer::singleShot(300, &w.window, build);
      });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(task)), std::nullopt);
    // Polled because of the delayed rebuild. The size and the pointer are tested before the row is
    // used, as it is null until the new one exists.
    EXPECT_TRUE(waitUntil([&] { return rows.size() == 2 && rows[1] && rows[1]->hasFocus(); }))
        << "focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nothing");
  }
}

TEST(AdaptiveSheet, AFocusedFieldInsideTheSheetKeepsTheKeyboard) {
  Window w({480, 820});
  auto task = showAdaptiveSheet(&w.window, QStringLiteral("New table"), fieldContent);
  auto *field = w.top()->findChild<GlassTextField *>(QStringLiteral("nameField"));
  ASSERT_NE(field, nullptr);
  // The field has the focus without having been clicked.
  EXPECT_TRUE(field->input()->hasFocus());
  QTest::keyClicks(field->input(), QStringLiteral("Terrace"));
  QTest::mouseClick(field->input(), Qt::LeftButton);
  // Stands for an on-screen keyboard 300 pixels high.
  w.top()->setKeyboardInset(300);
  // The keyboard lifts the sheet by its height plus 8.
  auto panelBottom = [&] {
    return w.top()->panel()->panelRect().translated(w.top()->panel()->pos()).bottom();
  };
  // 820 - 300 - 8 puts the bottom edge at 512. It is polled so that the sheet may take some time
  // to get there, and the typed text and the focus must survive the move.
  EXPECT_TRUE(waitUntil([&] { return std::abs(panelBottom() - (820 - 300 - 8)) <= 1; }));
  EXPECT_EQ(field->text(), QStringLiteral("Terrace"));
  EXPECT_TRUE(field->input()->hasFocus());
  // Tab stays inside the sheet.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Three steps from the field have to wrap around within the sheet and never reach the page's
    // own field.
    EXPECT_TRUE(w.top()->isAncestorOf(QApplication::focusWidget()));
  }
  w.top()->close(QStringLiteral("done"));
  EXPECT_EQ(runTask(std::move(task)), std::optional<QVariant>(QStringLiteral("done")));
}

// A gesture closes once its pull goes beyond 72: 72 exactly does nothing, one more does. The two
// pulls of 60 would make 120 if they were added up across gestures. After the request has been
// sent, even a pull of 100 in a new gesture sends no second one.
TEST(SheetDragDismiss, EachGestureStartsFromNoPullAndClosesOnce) {
  SheetDragDismiss drag({});
  QSignalSpy closes(&drag, &SheetDragDismiss::dismissRequested);
  drag.beginGesture();
  drag.pullBy(60);
  drag.beginGesture();
  drag.pullBy(60);
  EXPECT_EQ(closes.count(), 0);
  drag.beginGesture();
  drag.pullBy(72);
  EXPECT_EQ(closes.count(), 0);
  drag.pullBy(1);
  EXPECT_EQ(closes.count(), 1);
  drag.beginGesture();
  drag.pullBy(100);
  EXPECT_EQ(closes.count(), 1);
}

TEST(SheetDragDismiss, PullingTheBodyDownPastTheTopDismissesTheSheet) {
  Window w({480, 820});
  auto task = showAdaptiveSheet(&w.window, QStringLiteral("New table"), fieldContent);
  QWidget *viewport = w.top()->frame()->scrollArea()->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 5));
  // Moves from 5 to 95, a pull of 90 that passes the 72 needed. The button is never released, so
  // the sheet goes during the drag.
  for (int y = 5; y <= 95; y += 10) QTest::mouseMove(viewport, QPoint(20, y));
  EXPECT_EQ(runTask(std::move(task)), std::nullopt);
}

TEST(Toast, ANewToastSendsTheShownOneOutAndStaysItsFullTime) {
  Window w({1000, 700}, false);
  // In milliseconds: 20 to come in, 300 to stay, 20 to leave.
  w.layer().setToastTimings({20, 300, 20});
  QSignalSpy shown(&w.layer().toasts(), &ToastQueue::shown);
  QSignalSpy hidden(&w.layer().toasts(), &ToastQueue::hidden);
  showToast(&w.window, QStringLiteral("First"));
  ASSERT_TRUE(waitUntil([&] { return shown.count() == 1; }));
  showToast(&w.window, QStringLiteral("Second"), true);
  ASSERT_TRUE(waitUntil([&] { return shown.count() == 2; }));
  // By the time the second toast counts as shown, the first one is already out, so the two do not
  // overlap.
  EXPECT_EQ(hidden.count(), 1);
  EXPECT_EQ(hidden[0][0].toString(), QStringLiteral("First"));
  EXPECT_TRUE(w.layer().toasts().current()->isError());
  // Started when the second toast is shown, so it measures that toast's own stay and not what was
  // left of the first one's.
  QElapsedTimer stayed;
  stayed.start();
  ASSERT_TRUE(waitUntil([&] { return hidden.count() == 2; }));
  EXPECT_GE(stayed.elapsed(), 250);  // 300 less the polling slack.
  EXPECT_EQ(w.layer().toasts().current(), nullptr);
}

TEST(Toast, ASecondToastBeforeTheFirstHasMovedStillShows) {
  Window w({1000, 700}, false);
  w.layer().setToastTimings({20, 300, 20});
  QSignalSpy shown(&w.layer().toasts(), &ToastQueue::shown);
  // No frame of the entrance has run yet when the second one comes.
  showToast(&w.window, QStringLiteral("Saved"));
  showToast(&w.window, QStringLiteral("Refused"), true);
  ASSERT_TRUE(waitUntil([&] { return shown.count() == 1; }));
  // The first `shown` is for the second toast: the one replaced before it moved never reports as
  // shown, and nothing may be left waiting behind it.
  EXPECT_EQ(shown[0][0].toString(), QStringLiteral("Refused"));
  EXPECT_EQ(w.layer().toasts().waiting(), 0);
}

TEST(Toast, ASecondToastBeforeTheFirstHasMovedStillFollowsIt) {
  Window w({1000, 700}, false);
  // The stay of 2000 ms is longer than the 1500 ms waited below, so the second toast cannot pass
  // by waiting until the first has run its time.
  w.layer().setToastTimings({200, 2000, 200});
  QSignalSpy shown(&w.layer().toasts(), &ToastQueue::shown);
  showToast(&w.window, QStringLiteral("First"));
  // Asked for in the same turn of the event loop: the first has not moved at all.
  showToast(&w.window, QStringLiteral("Second"));
  ASSERT_TRUE(waitUntil([&] { return shown.count() == 1; }, std::chrono::milliseconds(1500)));
  EXPECT_EQ(shown[0][0].toString(), QStringLiteral("Second"));
}

TEST(Toast, OverABottomBarItSitsTheOffsetPlusTwelveUpWithSixteenAside) {
  Window w({800, 700});
  auto *screen = new QWidget(&w.window);
  screen->setGeometry(w.window.rect());
  screen->show();
  // The offset is set on the page widget, so the toast is asked for from that widget and not from
  // the window.
  SnackOffsetScope::set(screen, 76);
  showToast(screen, QStringLiteral("Payment recorded"));
  Toast *toast = w.layer().toasts().current();
  ASSERT_NE(toast, nullptr);
  const QRectF panel = toast->panelRect().translated(toast->pos());
  // 76 of offset plus 12 make 88, so the bottom edge lies at 612.
  EXPECT_NEAR(panel.bottom(), 700 - 88, 1);
  EXPECT_NEAR(panel.left(), 16, 1);
  EXPECT_NEAR(panel.right(), 800 - 16, 1);
}

// The layer takes the mouse only while a modal is open. With just a toast the page below must stay
// clickable, and closing the modal has to restore that.
TEST(OverlayLayer, LetsClicksThroughWhileOnlyAToastShows) {
  Window w;
  showToast(&w.window, QStringLiteral("Saved"));
  EXPECT_TRUE(w.layer().testAttribute(Qt::WA_TransparentForMouseEvents));
  auto task = confirmAction(&w.window, QStringLiteral("Go"), QStringLiteral("Sure?"));
  EXPECT_FALSE(w.layer().testAttribute(Qt::WA_TransparentForMouseEvents));
  w.top()->dismiss();
  EXPECT_FALSE(runTask(std::move(task)));
  EXPECT_TRUE(w.layer().testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
