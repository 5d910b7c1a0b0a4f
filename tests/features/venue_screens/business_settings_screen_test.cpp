/*
 * Drives the business settings page through its widgets: tests tap switches, type into fields, and
 * compare the logged PUT bodies with what the page shows afterwards. The fixture's open() builds
 * the page, remembers it and waits for the settings notifier to hold a value; the lookup helpers
 * then find widgets by object name, so a page must be set before they are called. saveAndWait()
 * carries edits to a request and lastBody() reads what was sent. Delays and failures are armed
 * before the step that triggers the request they affect. A second fixture at the end runs the page
 * through the shared screen check.
 */
#include "features/settings/business_settings_screen.h"

#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"
#include "design/kit_label.h"
#include "design/kit_text.h"
#include "design/toggle_switch.h"
#include "features/settings/business_settings_notifier.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "venue_screen_fixture.h"

#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// The rules card and the payments card save to different paths, so a test can count and read one
// card's requests without the other's getting in the way.
const QString kBills = QStringLiteral("/settings/business/bills");
const QString kPayments = QStringLiteral("/settings/business/payments");

// Widgets are looked up again at each call instead of being cached, so a test sees whatever
// control currently bears the name, even if the page has replaced it.
class BusinessSettingsScreenTest : public venue_testing::VenueScreenFixture {
 protected:
  // The page once the settings have loaded.
  BusinessSettingsScreen *open(int width = 1280) {
    BusinessSettingsNotifier &settings = scope.read<BusinessSettingsNotifier>();
    auto *screen = new BusinessSettingsScreen(scope);
    m_screen = screen;
    show(screen, width);
    // The wait is for a value of any origin, not for a successful load: after a refused GET the
    // notifier ends up holding the defaults, and open() returns normally then too.
    EXPECT_TRUE(waitUntil([&] { return settings.value().hasValue(); }));
    return screen;
  }
  // Searches the whole subtree of the page. Null has two meanings: the page has been destroyed,
  // which also fails the test here, or no child of type T has that name, which fails nothing, so
  // callers can use it to assert absence.
  template <class T = QWidget>
  T *find(const QString &name) const {
    EXPECT_TRUE(m_screen) << "the page is gone";
    return m_screen ? m_screen->findChild<T *>(name) : nullptr;
  }
  ToggleSwitch *toggle(const QString &name) const { return find<ToggleSwitch>(name); }
  GlassTextField *field(const QString &name) const { return find<GlassTextField>(name); }
  GlassButton *button(const QString &name) const { return find<GlassButton>(name); }
  // Asks isHidden() and not isVisible(), so the answer depends on the line's own state and not on
  // whether its ancestors are on screen.
  bool oneMethodShown() const {
    auto *line = find<KitLabel>(QStringLiteral("one-method"));
    return line && !line->isHidden();
  }
  // The last body sent to a path, and how many were sent.
  Json lastBody(const QString &path) {
    // With nothing logged a default Json comes back, so a comparison with an expected body fails
    // plainly instead of calling back() on an empty list.
    const auto entries = log().matching("PUT", path);
    return entries.empty() ? Json() : entries.back().body;
  }
  // Waits first for the request and then for the page to stop being busy, so the answer has been
  // handled when it returns. It does not look at the outcome, which is why refused saves can use
  // it as well. A failed ASSERT leaves only this helper; the calling test goes on.
  void saveAndWait(const QString &button, const QString &path) {
    // Counted before the tap so an earlier save cannot satisfy the wait: with one PUT already
    // logged, before is 1 and the wait ends at exactly 2.
    const qsizetype before = requests("PUT", path);
    // The parameter hides the lookup method of the same name, hence the explicit this.
    tap(this->button(button));
    ASSERT_TRUE(waitUntil([&] { return requests("PUT", path) == before + 1; }));
    ASSERT_TRUE(waitUntil([&] { return m_screen && !m_screen->isBusy(); }));
  }
  // The reasons as edited on the page, saved or not. An empty list also stands for a missing page
  // or missing pending rules, so tests that need a filled list check its size first.
  QStringList reasonsShown() const {
    return m_screen && m_screen->pendingRules() ? QStringList(m_screen->pendingRules()->reasons())
                                                : QStringList();
  }

  // Turns null by itself when the page is deleted, which lets find() and the waits notice that
  // instead of following a dangling pointer.
  QPointer<BusinessSettingsScreen> m_screen;
};

// Covers three rules of the payments card: save needs an edit, save needs at least one method on,
// and the order of tapping has no effect on the order sent.
TEST_F(BusinessSettingsScreenTest, PaymentsAreSentInTheirOwnOrderAndNeedOneMethod) {
  open();
  for (const char *method : {"cash", "card", "meal_voucher", "on_account"})
    EXPECT_TRUE(toggle(QStringLiteral("method-") + QLatin1String(method))->isChecked()) << method;
  EXPECT_FALSE(button(QStringLiteral("save-payments"))->isTapEnabled()) << "nothing touched yet";
  EXPECT_FALSE(oneMethodShown());

  // All four start switched on, so one tap each leaves none. That shows the warning line and
  // blocks the save even though there are edits waiting.
  for (const char *method : {"on_account", "cash", "meal_voucher", "card"})
    tap(toggle(QStringLiteral("method-") + QLatin1String(method)));
  EXPECT_TRUE(oneMethodShown());
  EXPECT_FALSE(button(QStringLiteral("save-payments"))->isTapEnabled());

  // Switched on in the reverse order, sent in the canonical one.
  tap(toggle(QStringLiteral("method-on_account")));
  tap(toggle(QStringLiteral("method-cash")));
  EXPECT_FALSE(oneMethodShown());
  tap(toggle(QStringLiteral("split")));
  EXPECT_FALSE(toggle(QStringLiteral("split"))->isChecked());
  saveAndWait(QStringLiteral("save-payments"), kPayments);
  // Comparing the dumped text pins the order of the methods and the absence of further keys, not
  // just the values: on_account was switched on before cash, yet cash comes first.
  EXPECT_EQ(lastBody(kPayments).dump(),
            R"({"enabled_methods":["cash","on_account"],"split_enabled":false})");
  EXPECT_EQ(toastShown(), text(u"common.saved"));
  EXPECT_FALSE(button(QStringLiteral("save-payments"))->isTapEnabled()) << "pending cleared";
  EXPECT_FALSE(toggle(QStringLiteral("method-card"))->isChecked());

  // Off and on again still counts as touched and sends the methods unchanged.
  tap(toggle(QStringLiteral("method-cash")));
  tap(toggle(QStringLiteral("method-cash")));
  ASSERT_TRUE(button(QStringLiteral("save-payments"))->isTapEnabled());
  saveAndWait(QStringLiteral("save-payments"), kPayments);
  EXPECT_EQ(lastBody(kPayments).dump(),
            R"({"enabled_methods":["cash","on_account"],"split_enabled":false})");
}

// Follows each typed value to the body and back to the field. Amounts are sent in hundredths, so
// "12,5" becomes 1250 and returns as "12.50"; a comma works as the decimal sign.
TEST_F(BusinessSettingsScreenTest, BillRulesTravelAsTypedAndTheCardSeedsAgainFromTheAnswer) {
  open();
  EXPECT_EQ(field(QStringLiteral("rule-max-writeoff"))->text(), QStringLiteral("50.00"));
  EXPECT_EQ(field(QStringLiteral("rule-auto"))->text(), QStringLiteral("5.00"));
  EXPECT_EQ(field(QStringLiteral("rule-max-discount"))->text(), QStringLiteral("20"));
  EXPECT_EQ(field(QStringLiteral("rule-service"))->text(), QStringLiteral("0"));

  tap(toggle(QStringLiteral("rule-comps")));
  // A percentage with a fraction is neither cut to 12 nor rounded to 13: it goes out as 0, which
  // is also the value loaded, and the field shows "0" after the save.
  type(field(QStringLiteral("rule-service")), QStringLiteral("12.5"));
  type(field(QStringLiteral("rule-max-writeoff")), QStringLiteral("12,5"));
  type(field(QStringLiteral("rule-auto")), QString());
  type(field(QStringLiteral("rule-max-discount")), QStringLiteral("35"));
  saveAndWait(QStringLiteral("save-rules"), kBills);
  // The whole rule set travels in one body, so the untouched switches and the five loaded reasons
  // are sent along with the edits.
  EXPECT_EQ(lastBody(kBills).dump(),
            R"({"discounts_enabled":true,"comps_enabled":false,"writeoffs_enabled":true,)"
            R"("tips_enabled":true,"service_charge_pct":0,"manager_max_discount_pct":35,)"
            R"("max_writeoff":1250,"auto_writeoff_up_to":0,"reasons":["Müdavim","Personel",)"
            R"("Şikayet","Kampanya","Diğer"]})");
  EXPECT_EQ(toastShown(), text(u"common.saved"));
  // Seeded again from the saved settings.
  EXPECT_EQ(field(QStringLiteral("rule-max-writeoff"))->text(), QStringLiteral("12.50"));
  // An amount of zero is written as an empty field, while a percentage of zero is written as "0".
  EXPECT_EQ(field(QStringLiteral("rule-auto"))->text(), QString());
  EXPECT_EQ(field(QStringLiteral("rule-service"))->text(), QStringLiteral("0"));
  EXPECT_FALSE(toggle(QStringLiteral("rule-comps"))->isChecked());
}

// In Arabic the fields write the language's digits, as every amount beside them does, and read
// what is typed in either; a change of language rewrites what stands in them.
TEST_F(BusinessSettingsScreenTest, NumbersTakeTheLanguagesDigitsAndReadEitherKind) {
  Translations &translations = scope.read<Translations>();
  // Set before the page is built, so the very first seeding of the fields has to use Arabic
  // digits.
  translations.setAppLocale(QStringLiteral("ar"));
  open();
  EXPECT_EQ(field(QStringLiteral("rule-max-writeoff"))->text(), QStringLiteral("٥٠.٠٠"));
  EXPECT_EQ(field(QStringLiteral("rule-max-discount"))->text(), QStringLiteral("٢٠"));

  // The four fields mix the kinds on purpose: Arabic-Indic digits, the same with the Arabic
  // decimal sign (25.5 gives 2550), a Persian digit with a comma and Latin digits (7.25 gives
  // 725), and plain Latin digits.
  type(field(QStringLiteral("rule-service")), QStringLiteral("١٥"));
  type(field(QStringLiteral("rule-max-writeoff")), QStringLiteral("٢٥٫٥"));
  type(field(QStringLiteral("rule-auto")), QStringLiteral("۷,25"));
  type(field(QStringLiteral("rule-max-discount")), QStringLiteral("30"));
  saveAndWait(QStringLiteral("save-rules"), kBills);
  const Json sent = lastBody(kBills);
  EXPECT_EQ(sent["service_charge_pct"], 15);
  EXPECT_EQ(sent["max_writeoff"], 2550);
  EXPECT_EQ(sent["auto_writeoff_up_to"], 725);
  EXPECT_EQ(sent["manager_max_discount_pct"], 30);
  EXPECT_EQ(field(QStringLiteral("rule-max-writeoff"))->text(), QStringLiteral("٢٥.٥٠"));

  // Left unsaved, so the change of language has to convert the pending 12 and must not fall back
  // to the saved 15.
  type(field(QStringLiteral("rule-service")), QStringLiteral("١٢"));
  translations.setAppLocale(QStringLiteral("en"));
  ASSERT_TRUE(
      waitUntil([&] { return field(QStringLiteral("rule-max-writeoff"))->text() == "25.50"; }));
  EXPECT_EQ(field(QStringLiteral("rule-service"))->text(), QStringLiteral("12"));
}

// Walks the reason list through its limits: what counts as a duplicate, the ceiling of twenty, and
// the floor of one.
TEST_F(BusinessSettingsScreenTest, ARefusedReasonIsDroppedAndTheLastOneStays) {
  open();
  const QStringList seeded = reasonsShown();
  ASSERT_EQ(seeded.size(), 5);
  GlassTextField *entry = field(QStringLiteral("new-reason"));

  struct Case {
    const char *typed;
    bool added;
  };
  // The rows depend on their order, as each meets the list left by the one before. Text is trimmed
  // before it is compared, an exact repeat is refused, and a different letter case counts as a new
  // reason.
  const Case cases[] = {
      {"  Birthday  ", true}, {"Birthday", false}, {"birthday", true}, {"   ", false}, {"", false}};
  QStringList expected = seeded;
  for (const Case &c : cases) {
    type(entry, QString::fromUtf8(c.typed));
    tap(button(QStringLiteral("add-reason")));
    if (c.added) expected << QString::fromUtf8(c.typed).trimmed();
    EXPECT_EQ(reasonsShown(), expected) << c.typed;
    // The entry is cleared whether or not the reason was taken, so a refusal shows only in the
    // unchanged list.
    EXPECT_TRUE(entry->text().isEmpty()) << c.typed;
  }
  EXPECT_NE(find(QStringLiteral("remove-reason-Birthday")), nullptr);

  // Enter adds too; the list stops at twenty.
  while (reasonsShown().size() < 20) {
    // Numbering by the current size keeps the names distinct. Five loaded reasons and two added
    // make seven, so the names run from r7 to r19, the twentieth entry.
    type(entry, QStringLiteral("r%1").arg(reasonsShown().size()));
    QTest::keyClick(entry->input(), Qt::Key_Return);
  }
  type(entry, QStringLiteral("one too many"));
  tap(button(QStringLiteral("add-reason")));
  EXPECT_EQ(reasonsShown().size(), 20);
  EXPECT_TRUE(entry->text().isEmpty());

  // Each chip is kept while its reason stays; the tapped control outlives its own tap.
  QPointer<QWidget> kept = find(QStringLiteral("reason-r19"));
  ASSERT_NE(kept, nullptr);
  while (reasonsShown().size() > 1) {
    // A guarded pointer, so that it would read null after the tap if the control had been
    // destroyed while still handling its own click.
    QPointer<GlassIconButton> remove =
        find<GlassIconButton>(QStringLiteral("remove-reason-") + reasonsShown().first());
    ASSERT_NE(remove, nullptr);
    tap(remove);
    EXPECT_TRUE(remove) << "deleted inside its own tap";
  }
  EXPECT_EQ(reasonsShown(), QStringList{"r19"});
  // The same widget as before the nineteen removals: the page takes away single chips and does not
  // rebuild the row.
  EXPECT_EQ(find(QStringLiteral("reason-r19")), kept.data());
  auto *last = find(QStringLiteral("remove-reason-r19"));
  EXPECT_TRUE(!last || last->isHidden()) << "the last reason stays";
  // Widgets released with deleteLater() stay children until their deferred delete is delivered.
  // Delivering those events here makes the child count below exact.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(find(QStringLiteral("reasons"))->children().size(), 2)
      << "the removed chips are released";  // the last chip and the layout
  saveAndWait(QStringLiteral("save-rules"), kBills);
  EXPECT_EQ(lastBody(kBills)["reasons"], Json({"r19"}));
}

// A reason's remove control sits inside its own pill, not in the gap before the next chip;
// the number fields' captions and notes start where the switch titles above them start.
TEST_F(BusinessSettingsScreenTest, ReasonChipsHoldTheirRemoveControlAndCaptionsLineUp) {
  open();
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction);
    // Set on the window so that the page and its children inherit the direction; the short wait
    // after it lets the layouts move before anything is measured.
    window->setLayoutDirection(direction);
    QTest::qWait(50);
    const bool rtl = direction == Qt::RightToLeft;
    for (const QString &reason : reasonsShown()) {
      QWidget *chip = find(QStringLiteral("reason-") + reason);
      auto *remove = find<GlassIconButton>(QStringLiteral("remove-reason-") + reason);
      ASSERT_TRUE(chip && remove) << reason.toStdString();
      // Starts fully transparent, and the render leaves out the window background, so a pixel with
      // any alpha was painted by the chip or its children.
      QImage image(chip->size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      chip->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
      const QRect at(remove->mapTo(chip, QPoint()), remove->size());
      // The pill goes on round the control: beyond its end, above and below it.
      const int beyond = rtl ? at.left() - 3 : at.right() + 3;
      for (const QPoint probe :
           {QPoint(beyond, at.center().y()), QPoint(at.center().x(), at.top() - 3),
            QPoint(at.center().x(), at.bottom() + 3)}) {
        // The bounds test comes first because a probe beyond the chip has no pixel to read; such a
        // probe counts as a failure.
        const bool inside = image.rect().contains(probe);
        EXPECT_TRUE(inside && qAlpha(image.pixel(probe)) > 0)
            << reason.toStdString() << " at " << probe.x() << "," << probe.y();
      }
    }
    // Start edges, in the reading direction, in the page's coordinates.
    const auto start = [&](QWidget *w) {
      const QPoint at = w->mapTo(m_screen, QPoint());
      return rtl ? at.x() + w->width() : at.x();
    };
    QWidget *switchRow = find(QStringLiteral("rule-tips-row"));
    ASSERT_TRUE(switchRow);
    KitText *title = switchRow->findChildren<KitText *>().first();
    for (const char *key : {"rule-max-discount", "rule-service"}) {
      QWidget *box = field(QString::fromLatin1(key))->parentWidget();
      const QList<KitText *> texts = box->findChildren<KitText *>();
      ASSERT_EQ(texts.size(), 2) << key;  // the caption and the note
      for (KitText *text : texts)
        EXPECT_EQ(start(text), start(title)) << key << " " << text->text().toStdString();
    }
  }
}

// A refusal must leave the page as the user had it, whereas a successful save seeds the card
// again. The second half checks what stays usable while a save is running.
TEST_F(BusinessSettingsScreenTest, ARefusedSaveKeepsEveryEditAndShowsTheError) {
  open();
  tap(toggle(QStringLiteral("rule-tips")));
  type(field(QStringLiteral("rule-max-discount")), QStringLiteral("150"));
  type(field(QStringLiteral("rule-service")), QStringLiteral("-5"));
  type(field(QStringLiteral("rule-max-writeoff")), QStringLiteral("-2,5"));
  type(field(QStringLiteral("new-reason")), QStringLiteral("Late"));
  tap(button(QStringLiteral("add-reason")));
  saveAndWait(QStringLiteral("save-rules"), kBills);
  EXPECT_EQ(toastShown(), text(u"errors.invalid_settings"));
  EXPECT_EQ(field(QStringLiteral("rule-max-discount"))->text(), QStringLiteral("150"));
  // Negative numbers are sent as typed; the server is the one to refuse them.
  EXPECT_EQ(lastBody(kBills)["service_charge_pct"], -5);
  // The sign survives the conversion to hundredths: "-2,5" is sent as -250.
  EXPECT_EQ(lastBody(kBills)["max_writeoff"], -250);
  EXPECT_EQ(field(QStringLiteral("rule-service"))->text(), QStringLiteral("-5"));
  EXPECT_FALSE(toggle(QStringLiteral("rule-tips"))->isChecked());
  EXPECT_TRUE(reasonsShown().contains(QStringLiteral("Late")));
  // The notifier still holds the loaded value, so the edit lives only in the page until the server
  // accepts it.
  EXPECT_TRUE(scope.read<BusinessSettingsNotifier>().settings().bills().tipsEnabled());

  // While one save runs, both save buttons wait; the switches stay usable.
  faults().delay("PUT", kPayments, 400ms, 1);
  tap(toggle(QStringLiteral("method-card")));
  tap(button(QStringLiteral("save-payments")));
  EXPECT_TRUE(m_screen->isBusy());
  EXPECT_FALSE(button(QStringLiteral("save-rules"))->isTapEnabled());
  EXPECT_FALSE(button(QStringLiteral("save-payments"))->isTapEnabled());
  tap(toggle(QStringLiteral("split")));
  EXPECT_FALSE(toggle(QStringLiteral("split"))->isChecked());
  ASSERT_TRUE(waitUntil([&] { return !m_screen->isBusy(); }));
  // The refused rules are still waiting as edits, so their button comes back once the payments
  // save has ended.
  EXPECT_TRUE(button(QStringLiteral("save-rules"))->isTapEnabled());
  EXPECT_EQ(lastBody(kPayments)["split_enabled"], true) << "read when the save began";
}

TEST_F(BusinessSettingsScreenTest, AFailedLoadShowsTheDefaults) {
  // Armed before open(), because building the page is what starts the load.
  faults().failNext("GET", QStringLiteral("/settings/business"), 500, QStringLiteral("internal"));
  open();
  EXPECT_EQ(requests("GET", QStringLiteral("/settings/business")), 1);
  EXPECT_TRUE(toggle(QStringLiteral("method-cash"))->isChecked());
  EXPECT_TRUE(toggle(QStringLiteral("method-card"))->isChecked());
  EXPECT_FALSE(toggle(QStringLiteral("method-meal_voucher"))->isChecked());
  EXPECT_FALSE(toggle(QStringLiteral("method-on_account"))->isChecked());
  EXPECT_TRUE(toggle(QStringLiteral("split"))->isChecked());
  EXPECT_FALSE(toggle(QStringLiteral("delegate"))->isChecked());
  EXPECT_EQ(field(QStringLiteral("rule-max-discount"))->text(), QStringLiteral("100"));
  EXPECT_EQ(field(QStringLiteral("rule-max-writeoff"))->text(), QString());
  EXPECT_EQ(reasonsShown(), QStringList(BillSettings::defaultBillReasons()));
}

TEST_F(BusinessSettingsScreenTest, ALateFirstLoadSeedsTheCardOnceAndLaterReloadsLeaveIt) {
  faults().delay("GET", QStringLiteral("/settings/business"), 300ms, 1);
  // Built by hand, since open() would wait for the load and miss the state before it.
  auto *screen = new BusinessSettingsScreen(scope);
  m_screen = screen;
  show(screen);
  // The defaults while loading; an edit made meanwhile is replaced by the loaded rules.
  EXPECT_EQ(field(QStringLiteral("rule-max-discount"))->text(), QStringLiteral("100"));
  EXPECT_FALSE(toggle(QStringLiteral("method-on_account"))->isChecked());
  type(field(QStringLiteral("rule-service")), QStringLiteral("7"));
  // The limit tells the two states apart: 100 is the default and 20 the loaded value.
  ASSERT_TRUE(waitUntil(
      [&] { return field(QStringLiteral("rule-max-discount"))->text() == QStringLiteral("20"); }));
  EXPECT_EQ(field(QStringLiteral("rule-service"))->text(), QStringLiteral("0"));
  EXPECT_TRUE(toggle(QStringLiteral("method-on_account"))->isChecked());

  // Someone else saves: the payments card follows, the seeded rules card does not.
  type(field(QStringLiteral("rule-service")), QStringLiteral("8"));
  // A copy of the loaded fields with one changed, so the other rules are saved back as they were.
  BillSettings::Fields rules = scope.read<BusinessSettingsNotifier>().settings().bills().data();
  rules.managerMaxDiscountPct = 45;
  ASSERT_EQ(runTask(scope.read<BusinessSettingsNotifier>().saveBillRules(BillSettings(rules))),
            std::nullopt);
  ASSERT_EQ(runTask(scope.read<BusinessSettingsNotifier>().savePayments({"cash"}, true)),
            std::nullopt);
  EXPECT_FALSE(toggle(QStringLiteral("method-card"))->isChecked());
  // Still 20 although 45 is now saved, and the unsaved 8 survives too: a later change in the
  // notifier does not overwrite the rules card.
  EXPECT_EQ(field(QStringLiteral("rule-max-discount"))->text(), QStringLiteral("20"));
  EXPECT_EQ(field(QStringLiteral("rule-service"))->text(), QStringLiteral("8"));
}

// Unlike the other switches, this one sends its request on the tap and keeps its old position
// until the answer arrives; a refusal therefore leaves nothing to undo.
TEST_F(BusinessSettingsScreenTest, TheDelegationSwitchMovesOnlyWithTheAnswer) {
  open();
  ToggleSwitch *delegate = toggle(QStringLiteral("delegate"));
  ASSERT_TRUE(delegate->isChecked());
  faults().delay("PUT", QStringLiteral("/settings/business/delegation"), 300ms, 1);
  tap(delegate);
  EXPECT_TRUE(delegate->isChecked()) << "waits for the server";
  ASSERT_TRUE(waitUntil([&] { return !toggle(QStringLiteral("delegate"))->isChecked(); }));
  // Switching delegation off is sent as an empty list for the manager role.
  EXPECT_EQ(lastBody(QStringLiteral("/settings/business/delegation")).dump(), R"({"manager":[]})");
  EXPECT_EQ(toastShown(), text(u"settings.undelegated"));

  faults().failNext("PUT", QStringLiteral("/settings/business/delegation"), 403,
                    QStringLiteral("forbidden"));
  tap(toggle(QStringLiteral("delegate")));
  ASSERT_TRUE(waitUntil([&] { return toastShown() == text(u"errors.forbidden"); }));
  EXPECT_FALSE(toggle(QStringLiteral("delegate"))->isChecked());
}

TEST_F(BusinessSettingsScreenTest, AManagerSeesNoDelegationCard) {
  signIn("manager@demo.example", "manager-demo-pass");
  open();
  // Finding a payment switch proves that the page was built, so the null on the next line means
  // the card is absent.
  EXPECT_NE(toggle(QStringLiteral("method-cash")), nullptr);
  EXPECT_EQ(toggle(QStringLiteral("delegate")), nullptr);
}

class BusinessSettingsScreenLooksTest : public venue_testing::VenueScreenFixture {};

TEST_F(BusinessSettingsScreenLooksTest, PagePassesTheScreenCheckInEveryLook) {
  BusinessSettingsNotifier &settings = scope.read<BusinessSettingsNotifier>();
  // Waited for first, so the pages built below start from loaded settings with all four methods
  // on, and one click each switches them off. Nothing is saved, so that holds for each look.
  ASSERT_TRUE(waitUntil([&] { return settings.value().hasValue(); }));
  // Every method off shows the warning line as well, and a reason of the longest kind joins
  // the chips.
  const auto prepare = [](QWidget *page, const screen_check::ScreenLook &) {
    for (auto *toggle : page->findChildren<ToggleSwitch *>())
      if (toggle->objectName().startsWith(QStringLiteral("method-")))
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    auto *entry = page->findChild<GlassTextField *>(QStringLiteral("new-reason"));
    ASSERT_TRUE(entry);
    entry->input()->setText(
        QStringLiteral("Regular guest of the terrace who always sits by the window"));
    QTest::keyClick(entry->input(), Qt::Key_Return);
  };
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new BusinessSettingsScreen(scope); },
      {.translations = &scope.read<Translations>(), .prepare = prepare});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
