/*
 * Walks the manager's and the owner's windows through the end of the day and checks each result on
 * the screen, in the saved files or in the server's own records. The steps rely on ids that
 * earlier steps left in `made`, above all the closed session and the waiter. Most of them open a
 * page, poll until it holds what is sought, note how many toasts have been shown, and only then
 * tap, so that an old toast cannot pass for the new one. Order matters: the export works on the
 * reports tab that was opened for reading, the log counts the reopening, and disabling the waiter
 * signs that window out.
 */
#include "manager_day_fixture.h"

#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"
#include "design/kit_text.h"
#include "design/toggle_switch.h"
#include "features/activity/activity_entry_card.h"
#include "features/activity/activity_screen.h"
#include "features/auth_screens/login_screen.h"
#include "features/bill/reopen_bill_form.h"
#include "features/history/history_detail_sheet.h"
#include "features/history/history_row.h"
#include "features/history/history_screen.h"
#include "features/reports/busiest_hours_heatmap.h"
#include "features/reports/report_money.h"
#include "features/reports/report_ranked_rows.h"
#include "features/reports/reports_screen.h"
#include "features/reviews/reply_sheet.h"
#include "features/reviews/review_card.h"
#include "features/reviews/reviews_screen.h"
#include "features/staff/staff_member_card.h"
#include "features/staff/staff_member_sheet.h"
#include "features/staff/staff_screen.h"
#include "manager_day_names.h"
#include "printers.h"
#include "reviews_module.h"
#include "run_task.h"
#include "window_steps.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <map>

using namespace std::chrono_literals;
using namespace e2e_testing::day;
using testing_support::waitUntil;

// The manager's evening: the reports and their files, the history, the log and a review; and
// the owner's last word.
namespace e2e_testing {

// `revenueBefore` is the day's revenue before this bill, in the same hundredths as `kTotal`. The
// bill adds 18000 + 1800 = 19800, so a venue that stood at 5000 must now show the money text for
// 24800.
void ManagerDayFixture::readReports(ClientWindow &manager, qint64 revenueBefore) {
  openTab(manager, AppRoute::ReportsRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *reports = manager.tab<ReportsScreen>(AppRoute::ReportsRoute);
  ASSERT_TRUE(reports);
  const Translations &translations = manager.client().scope().read<Translations>();
  const QString revenue = reportMoney(translations, revenueBefore + kTotal, QStringLiteral("TRY"));
  ASSERT_TRUE(waitUntil([&] { return textsShown(reports).contains(revenue); }, patience()))
      << "today's revenue " << revenue.toStdString() << " is not shown";
  // Names from every ranked list go into one pool, so the two checks below prove that the product
  // and the waiter are ranked somewhere on the page, not in which list.
  QStringList ranked;
  for (const ReportRankedRows *rows : reports->findChildren<ReportRankedRows *>())
    for (const ReportRankedRow &row : rows->rows()) ranked << row.name;
  EXPECT_TRUE(ranked.contains(kProductName)) << "products: " << ranked.join(u',').toStdString();
  EXPECT_TRUE(ranked.contains(kWaiterName)) << "staff: " << ranked.join(u',').toStdString();
  auto *heatmap = reports->findChild<BusiestHoursHeatmap *>();
  ASSERT_TRUE(heatmap);
  // The session must already be closed under `made.sessionId`, since the record is dereferenced at
  // once. Cells are keyed by local weekday and hour, with Monday as 1: a close on a Wednesday at
  // 21:40 local time is looked up as {3, 21}. Without the conversion to local time, the hour, and
  // near midnight the day, could miss the cell.
  const QDateTime closedAt = demoOf(*server).session(made.sessionId)->closedAt.toLocalTime();
  EXPECT_TRUE(heatmap->model().cells.contains({closedAt.date().dayOfWeek(), closedAt.time().hour()}))
      << "the hour of the close is not in the heat map";
}

// Takes the reports tab as `readReports` left it and does not open it itself. Each round saves one
// file and recognises it by the growth of the download folder, so nothing else may write there
// meanwhile.
void ManagerDayFixture::exportTheDay(ClientWindow &manager) {
  auto *reports = manager.tab<ReportsScreen>(AppRoute::ReportsRoute);
  ASSERT_TRUE(reports);
  const QDir downloads(managerDownloads.path());
  struct Kind {
    const char *button;
    const char *suffix;
    QByteArray magic;
  };
  // The third value is how such a file begins: a PDF starts with "%PDF", and an .xlsx workbook is
  // a zip archive, which starts with "PK".
  for (const Kind &kind : {Kind{"z", ".pdf", "%PDF"}, Kind{"excel", ".xlsx", "PK"}}) {
    // The second round arrives here straight after the first export, so the button has to be
    // usable again before it is tapped.
    ASSERT_TRUE(waitUntil(
        [&] {
          return reports->downloadButton() && reports->downloadButton()->isTapEnabled() &&
                 reports->downloadButton()->isVisible();
        },
        patience()));
    const qsizetype files = downloads.entryList(QDir::Files).size();
    tap(reports->downloadButton());
    QWidget *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      sheet = topSheet(manager);
      return sheet && sheet->findChild<GlassButton *>(QStringLiteral("export-") + kind.button);
    }));
    auto *button = sheet->findChild<GlassButton *>(QStringLiteral("export-") + kind.button);
    ASSERT_TRUE(button->isTapEnabled()) << kind.button << " is offered for one day";
    const qsizetype toasts = manager.toasts().size();
    tap(button);
    // The limit is the same on a fast and a slow wire. Exactly one more file is expected: with one
    // file there already, the count must become 2.
    ASSERT_TRUE(waitUntil([&] { return downloads.entryList(QDir::Files).size() == files + 1; },
                          20s))
        << kind.button << " was not saved";
    // The folder gets one file of each kind, so the suffix is enough to find it; were there
    // several, the last one listed would be taken.
    QString saved;
    for (const QString &name : downloads.entryList(QDir::Files))
      if (name.endsWith(QLatin1String(kind.suffix))) saved = downloads.filePath(name);
    ASSERT_FALSE(saved.isEmpty()) << kind.suffix;
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the first bytes catches an error page or an empty file saved under the right
    // suffix. A file shorter than eight bytes just yields fewer bytes here.
    EXPECT_TRUE(file.read(8).startsWith(kind.magic)) << saved.toStdString();
    EXPECT_TRUE(waitForToast(manager, toasts, TextKey(u"reports.saved_to"),
                             {{QStringLiteral("path"), QDir::toNativeSeparators(saved)}}));
  }
}

void ManagerDayFixture::findAndReopenTheBill(ClientWindow &manager, ClientWindow &owner) {
  // Looks the row up afresh on each call and gives null while the bill is not listed, so it serves
  // both as the condition to wait for and as the thing to tap, in either window.
  const auto rowOf = [this](HistoryScreen *screen) -> HistoryRow * {
    for (HistoryRow *row : screen->rows())
      if (row->entry().bill().id() == made.sessionId) return row;
    return nullptr;
  };
  // The manager finds the bill; reopening is the owner's right.
  openFromProfile(manager, AppRoute::HistoryRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *history = manager.top<HistoryScreen>();
  ASSERT_TRUE(history);
  ASSERT_TRUE(waitUntil([&] { return rowOf(history) != nullptr; }, patience()))
      << "the bill is not in the manager's history";
  tap(rowOf(history));
  auto *detail = awaitSheet<HistoryDetailSheet>(manager);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->statusText(), manager.text(TextKey(u"history.status_closed")));
  EXPECT_EQ(detail->reopenForm(), nullptr);
  dismissSheet(manager);
  ASSERT_TRUE(sheetsClosed(manager));

  openFromProfile(owner, AppRoute::HistoryRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *ownHistory = owner.top<HistoryScreen>();
  ASSERT_TRUE(ownHistory);
  ASSERT_TRUE(waitUntil([&] { return rowOf(ownHistory) != nullptr; }, patience()));
  tap(rowOf(ownHistory));
  // The reopen form can come later than the sheet itself, so the poll asks for both and fetches
  // the sheet again each time.
  ASSERT_TRUE(waitUntil([&] {
    auto *sheet = awaitSheet<HistoryDetailSheet>(owner);
    return sheet && sheet->reopenForm();
  }));
  ReopenBillForm *form = awaitSheet<HistoryDetailSheet>(owner)->reopenForm();
  // The first tap only unfolds the reason field; the second one, after a reason is typed, sends
  // the request.
  tap(form->button());
  ASSERT_TRUE(form->isReasonShown());
  QTest::keyClicks(form->reasonField()->input(), QStringLiteral("Wrong split"));
  const qsizetype toasts = owner.toasts().size();
  tap(form->button());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"bill.reopened")));
  EXPECT_EQ(sessionOnServer(made.sessionId)["status"], "open");
}

// Expects exactly one entry for each of six actions and ignores the others. It has to follow the
// reopening, or "session.reopened" would be missing and the counts would never match.
void ManagerDayFixture::readTheActivityLog(ClientWindow &manager) {
  openFromProfile(manager, AppRoute::ActivityRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *activity = manager.top<ActivityScreen>();
  ASSERT_TRUE(activity);
  const std::map<QString, int> expected = {
      {QStringLiteral("table.created"), 1},  {QStringLiteral("product.created"), 1},
      {QStringLiteral("staff.created"), 1},  {QStringLiteral("order.created"), 1},
      {QStringLiteral("session.closed"), 1}, {QStringLiteral("session.reopened"), 1}};
  std::map<QString, int> shown;
  // The outcome is kept rather than asserted here, so that the entries which did arrive are still
  // checked and the counts can be printed at the end.
  const bool complete = waitUntil(
      [&] {
        // Each poll counts from zero. Without this, a single entry seen in two polls would count
        // as 2 and the maps could never become equal.
        shown.clear();
        for (ActivityEntryCard *card : activity->cards())
          if (expected.contains(card->entry().action())) ++shown[card->entry().action()];
        return shown == expected;
      },
      patience());
  // Each entry names who acted, in the words of the log.
  for (ActivityEntryCard *card : activity->cards()) {
    const QString &action = card->entry().action();
    if (!expected.contains(action)) continue;
    // The waiter placed the order and closed the bill; the other four actions must carry the
    // owner's id.
    const bool byWaiter = action == QLatin1String("order.created") ||
                          action == QLatin1String("session.closed");
    EXPECT_EQ(card->entry().actorId(),
              std::optional<QString>(byWaiter ? made.waiterId : QStringLiteral("u-owner")))
        << action.toStdString();
    // The action becomes a text key with its dot replaced: "table.created" is looked up as
    // "activity.actions.table_created". Only the start of the title is compared, which leaves room
    // for details after it.
    const QString title = manager.text(
        TextKey::composed(QStringLiteral("activity.actions.") + QString(action).replace(u'.', u'_')));
    EXPECT_TRUE(card->titleText().startsWith(title)) << card->titleText().toStdString();
  }
  // The lambda runs only when the check fails, and lists what was counted, such as
  // "order.created×2".
  EXPECT_TRUE(complete) << [&] {
    std::string counts;
    for (const auto &[action, count] : shown)
      counts += action.toStdString() + "×" + std::to_string(count) + " ";
    return counts;
  }();
}

void ManagerDayFixture::answerAReview(ClientWindow &manager) {
  openFromProfile(manager, AppRoute::ReviewsRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *reviews = manager.top<ReviewsScreen>();
  ASSERT_TRUE(reviews);
  ReviewCard *card = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        // Forgotten at each poll, so that no pointer from an earlier list survives. The first card
        // that offers a reply is taken, and only from a settled list.
        card = nullptr;
        if (!reviews->isSettled()) return false;
        for (ReviewCard *each : reviews->cards())
          if (!card && each->replyButton()) card = each;
        return card != nullptr;
      },
      patience()))
      << "no review waits for an answer";
  // The id outlives the card: from here on the card is found again by id, because its widget may
  // be replaced at any time.
  const QString reviewId = card->review().id();
  // The list may be built again under the finger (names arriving late): a user taps again.
  ReplySheet *sheet = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        ReviewCard *now = reviews->isSettled() ? reviews->cardOf(reviewId) : nullptr;
        GlassButton *reply = now ? now->replyButton() : nullptr;
        // A button that is hidden or not yet laid out has no useful centre to click, so this
        // attempt is skipped and the next poll tries again.
        if (!reply || !reply->isVisible() || reply->rect().isEmpty()) return false;
        QTest::mouseClick(reply, Qt::LeftButton, {}, reply->rect().center());
        // The short wait lets a click that was lost to a rebuild be repeated soon, instead of
        // using up the whole patience on one attempt.
        sheet = awaitSheet<ReplySheet>(manager, 500ms);
        return sheet != nullptr;
      },
      patience()))
      << "the reply sheet did not open";
  QTest::keyClicks(sheet->field(), kReply);
  const qsizetype toasts = manager.toasts().size();
  tap(sheet->saveButton());
  ASSERT_TRUE(waitForToast(manager, toasts, TextKey(u"reviews.reply_saved")));
  // Stays empty both when the review is not found and when it has no reply, so the one comparison
  // below covers both cases.
  std::optional<QString> stored;
  for (const GuestReviewRecord &review : server->reviews().of(QStringLiteral("t-demo")))
    if (review.id == reviewId) stored = review.replyText;
  EXPECT_EQ(stored, kReply);
  EXPECT_TRUE(waitUntil(
      [&] {
        ReviewCard *now = reviews->cardOf(reviewId);
        return now && now->replyText() && now->replyText()->text() == kReply;
      },
      patience()));
}

// Two windows take part: the owner switches the account off, and the waiter's window, without
// being touched, must sign itself out and explain why.
void ManagerDayFixture::disableWaiter(ClientWindow &owner, ClientWindow &waiter) {
  openFromProfile(owner, AppRoute::StaffRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *screen = owner.top<StaffScreen>();
  ASSERT_TRUE(screen);
  StaffMemberCard *card = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        card = nullptr;
        for (StaffMemberCard *each : screen->cards())
          if (each->member().email() == kWaiterEmail) card = each;
        return card != nullptr;
      },
      patience()));
  tap(card);
  auto *sheet = awaitSheet<StaffMemberSheet>(owner);
  ASSERT_TRUE(sheet);
  tap(sheet->activeSwitch());
  // A tap flips the switch, so this also catches a waiter who was inactive to begin with and has
  // just been switched on.
  ASSERT_FALSE(sheet->isActive());
  const qsizetype toasts = owner.toasts().size();
  tap(sheet->saveButton());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"common.saved")));
  ASSERT_TRUE(waitUntil([&] { return waiter.client().everSignedOut(); }, patience()))
      << "the disabled waiter is still signed in";
  // `get_if` gives null when the window is in another sign-in state; the assertion keeps the
  // notice from being read through it.
  const auto *out = std::get_if<AuthSignedOut>(&waiter.client().auth().value());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->notice(), QStringLiteral("access_revoked"));
  ASSERT_TRUE(waitUntil([&] { return waiter.top<LoginScreen>() != nullptr; }))
      << "the waiter's window is back at the sign-in";
  EXPECT_EQ(waiter.top<LoginScreen>()->errorText(),
            std::optional<QString>(waiter.text(TextKey(u"auth.notice.access_revoked"))))
      << "and says why";
}


}  // namespace e2e_testing
