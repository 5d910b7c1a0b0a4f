/*
 * Checks how an audit entry becomes readable text: its tone, icon, title, subject, changed fields,
 * meta line, raw JSON and day heading. Most tests feed small JSON entries to plain functions and
 * compare the result with the translations from the same scope, so no server is involved. Two
 * tests build the card itself, one to read its meta line and one to measure where Arabic text is
 * painted. Codes without a translation generally appear as they were sent, while unknown people
 * get a text of their own and unknown branches a dash or nothing.
 */
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "features/activity/activity_days.h"
#include "features/activity/activity_entry_card.h"
#include "features/activity/audit_text.h"
#include "screen_check.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

class ActivityCardTest : public ::testing::Test {
 protected:
  const Translations &texts() { return scope.read<Translations>(); }
  QString text(const char16_t *key) {
    return texts().text(TextKey::composed(QString::fromUtf16(key)));
  }
  // Goes through the same fromJson as any entry, so a test names just the keys it needs; the
  // others stay absent.
  static AuditEntry entry(const char *json) { return AuditEntry::fromJson(Json::parse(json)); }
  // The key matters as much as the JSON, because the same number reads differently as a price and
  // as a quantity.
  QString value(const char *key, const char *json) {
    return formatAuditValue(QString::fromLatin1(key), Json::parse(json), branches, texts());
  }

  StateScope scope;
  // The two branches that can be resolved. Tests use an id outside this list, b-gone, for a branch
  // the client does not know.
  QList<Branch> branches{
      Branch(Branch::Fields{QStringLiteral("b-hall"), {}, QStringLiteral("Main Hall"), {}}),
      Branch(Branch::Fields{QStringLiteral("b-roof"), {}, QStringLiteral("Roof"), {}})};
};

TEST_F(ActivityCardTest, ToneAndIconFollowTheActionsWordsAndKind) {
  // The icon goes with the word before the dot, with order and order_item sharing one, but a
  // failed login and a reused refresh token get a warning icon in place of the login one. The tone
  // goes with what happened, whatever the subject. An action without a dot, such as export, falls
  // back to info and the history icon.
  struct Case {
    const char *action;
    ActivityTone tone;
    const char *icon;
  } cases[] = {
      {"order_item.cancelled", ActivityTone::warn, "receipt_long_rounded"},
      {"order.payment_failed", ActivityTone::danger, "receipt_long_rounded"},
      {"auth.login", ActivityTone::neutral, "login_rounded"},
      {"auth.login_failed", ActivityTone::danger, "gpp_maybe_rounded"},
      {"auth.refresh_reuse", ActivityTone::danger, "gpp_maybe_rounded"},
      {"staff.removed", ActivityTone::warn, "badge_rounded"},
      {"category.archived", ActivityTone::warn, "category_rounded"},
      {"session.void", ActivityTone::warn, "point_of_sale_rounded"},
      {"product.updated", ActivityTone::info, "local_cafe_rounded"},
      {"table.created", ActivityTone::info, "table_restaurant_rounded"},
      {"branch.updated", ActivityTone::info, "storefront_rounded"},
      {"export", ActivityTone::info, "history_rounded"},
  };
  for (const Case &c : cases) {
    const QString action = QString::fromLatin1(c.action);
    EXPECT_EQ(auditActionTone(action), c.tone) << c.action;
    EXPECT_EQ(auditActionIcon(action), QString::fromLatin1(c.icon)) << c.action;
  }
  EXPECT_EQ(activityToneColour(ActivityTone::warn), 0xFFF2A93B);
  // The neutral tone has no colour of its own, so users of this function must handle the empty
  // result.
  EXPECT_EQ(activityToneColour(ActivityTone::neutral), std::nullopt);
}

TEST_F(ActivityCardTest, ValuesReadByTheirKeyAndKind) {
  // Whole numbers under price and amount are hundredths: 1250 reads 12.50, and -5 reads -0.05,
  // where the sign must survive although the whole part is 0. A price sent as text stays as it is.
  // A list of objects is shown as its length, a list of words is joined, and an empty list gives
  // an empty text, not the dash that stands for null.
  struct Case {
    const char *key;
    const char *json;
    QString shown;
  } cases[] = {
      {"price", "1250", QStringLiteral("12.50")},
      {"amount", "-5", QStringLiteral("-0.05")},
      {"quantity", "1250", QStringLiteral("1250")},
      {"price", R"("12,50")", QStringLiteral("12,50")},
      {"price", "null", QStringLiteral("—")},
      {"payments", R"([{"method":"cash"},{"method":"card"}])", QStringLiteral("2")},
      {"tags", R"(["vegan","spicy"])", QStringLiteral("vegan, spicy")},
      {"tags", "[]", QString()},
      {"branch_ids", R"(["b-roof","b-gone"])", QStringLiteral("Roof, —")},
      {"role", R"("chef")", QStringLiteral("chef")},
      {"status", R"("pending_review")", QStringLiteral("pending_review")},
      {"note", R"({"a":1,"b":"x"})", QStringLiteral("a: 1, b: x")},
      {"ratio", "0.5", QStringLiteral("0.5")},
  };
  for (const Case &c : cases) EXPECT_EQ(value(c.key, c.json), c.shown) << c.key << " " << c.json;
  // Known roles, states and truth values are translated; the unknown ones in the table above came
  // through as sent.
  EXPECT_EQ(value("role", R"("manager")"), text(u"staff.roles.manager"));
  EXPECT_EQ(value("status", R"("closed")"), text(u"activity.status.closed"));
  EXPECT_EQ(value("is_active", "true"), text(u"activity.yes"));
  EXPECT_EQ(value("is_active", "false"), text(u"activity.no"));
}

TEST_F(ActivityCardTest, TheDiffKeepsBeforesOrderThenAftersNewKeysWithoutIds) {
  // The two sides overlap in part: name and price are on both, category_id and flag only before,
  // stock and branch_ids only after. The keys stand in a different order on each side, so the
  // result shows which order wins.
  const AuditEntry changed = entry(R"({"id":"1","created_at":"2026-01-02T03:04:05Z",
    "action":"product.price_changed",
    "before":{"name":"  ","price":1250,"category_id":"c1","flag":null},
    "after":{"stock":3,"price":1250,"branch_ids":["b-hall"],"name":" Tea  "}})");
  const QList<AuditFieldRow> rows = auditFieldDiff(changed, branches, texts());
  QStringList shown;
  // Label and value are joined into one string, so a single comparison covers the order, the
  // labels and the values.
  for (const AuditFieldRow &row : rows) shown << row.label + QStringLiteral("=") + row.value;
  // Name and price come first, in the order of the before side, and the keys new in after follow.
  // Price is listed although it did not change, and the name keeps its blanks. category_id is
  // dropped, while branch_ids stays because it can be shown as names. A key on one side only has
  // no arrow, and flag and stock have no translation, so their keys serve as labels.
  EXPECT_EQ(shown,
            (QStringList{text(u"activity.fields.name") + QStringLiteral("=   →  Tea  "),
                         text(u"activity.fields.price") + QStringLiteral("=12.50 → 12.50"),
                         QStringLiteral("flag=—"), QStringLiteral("stock=3"),
                         text(u"activity.fields.branch_ids") + QStringLiteral("=Main Hall")}));
  // An untranslated action shows as sent; the subject is the trimmed name after the change.
  EXPECT_EQ(auditActionTitle(changed, texts()), QStringLiteral("product.price_changed"));
  EXPECT_EQ(auditSubjectName(changed), QStringLiteral("Tea"));
  // A name of blanks counts as none, so the subject falls back to the name before the change.
  EXPECT_EQ(auditSubjectName(entry(R"({"id":"2","created_at":"2026-01-02T03:04:05Z",
    "before":{"name":"Latte"},"after":{"name":"   "}})")),
            QStringLiteral("Latte"));
  // The dot of the action becomes an underscore in the translation key: order_item.cancelled is
  // looked up as order_item_cancelled.
  EXPECT_EQ(auditActionTitle(entry(R"({"id":"3","created_at":"2026-01-02T03:04:05Z",
    "action":"order_item.cancelled"})"),
                             texts()),
            text(u"activity.actions.order_item_cancelled"));
}

// Every action the server is known to log, and every field it puts in before and after, reads
// as words rather than as a raw code.
TEST_F(ActivityCardTest, EveryLoggedActionAndFieldHasAText) {
  // An action added to the log needs a line here and a translation; without the translation its
  // title falls back to the raw code, which is what the loop looks for.
  const char *actions[] = {
      "auth.login",           "auth.login_failed",      "auth.logout",
      "auth.refresh_reuse",   "branch.created",         "branch.updated",
      "category.created",     "category.updated",       "category.archived",
      "product.created",      "product.updated",        "product.price_override",
      "table.created",        "table.updated",          "order.created",
      "order_item.cancelled", "session.closed",         "session.reopened",
      "staff.created",        "staff.updated",          "staff.removed",
      "staff.password_reset", "settings.bills_updated",
  };
  for (const char *action : actions) {
    // The joined string is a temporary, but it lives until entry() has returned, so the pointer
    // from c_str() is good for the parse.
    const AuditEntry logged = entry((R"({"id":"1","created_at":"2026-01-02T03:04:05Z","action":")" +
                                     std::string(action) + R"("})")
                                        .c_str());
    EXPECT_NE(auditActionTitle(logged, texts()), QString::fromLatin1(action)) << action;
  }
  const char *fields[] = {"name",           "email",        "role",     "branch_ids", "status",
                          "permissions",    "area",         "capacity", "is_active",  "price",
                          "price_override", "translations", "quantity", "unit_price", "reason",
                          "total",          "tip",          "payments", "items",      "address"};
  for (const char *field : fields) {
    const QString key = QString::fromLatin1(field);
    // Each field gets the value 1, even those that normally hold lists or text, because the test
    // looks at the label alone.
    const AuditEntry logged = entry((R"({"id":"1","created_at":"2026-01-02T03:04:05Z","after":{")" +
                                     std::string(field) + R"(":1}})")
                                        .c_str());
    const QList<AuditFieldRow> rows = auditFieldDiff(logged, branches, texts());
    // Asserted before front() is used: a field that the diff leaves out would give an empty list.
    ASSERT_EQ(rows.size(), 1) << field;
    EXPECT_NE(rows.front().label, key) << field;
  }
}

TEST_F(ActivityCardTest, TheMetaLineNamesThePersonRoleAndBranch) {
  const AuditEntry known = entry(R"({"id":"1","created_at":"2026-01-02T03:04:05Z",
    "action":"table.created","actor_id":"u1","actor_role":"manager","branch_id":"b-hall"})");
  // Everything in this entry is unknown to the client: u9 is not among the names, chef is no known
  // role and b-gone is no known branch.
  const AuditEntry odd = entry(R"({"id":"2","created_at":"2026-01-02T03:04:05Z",
    "actor_id":"u9","actor_role":"chef","branch_id":"b-gone"})");
  const AuditEntry system = entry(R"({"id":"3","created_at":"2026-01-02T03:04:05Z"})");
  const QHash<QString, QString> names{{QStringLiteral("u1"), QStringLiteral("Mehmet")}};
  // The parts are split at the separator the card puts between them, so a part left out shows up
  // as a smaller count.
  auto meta = [&](const AuditEntry &e) {
    ActivityEntryCard card({e, names, branches, false, {}, false, {}}, texts());
    return card.metaText().split(QStringLiteral(" · "));
  };
  const QStringList first = meta(known);
  // Person, role, time and branch. The time at index 2 is left unchecked, because its text depends
  // on the zone of the machine.
  ASSERT_EQ(first.size(), 4);
  EXPECT_EQ(first[0], QStringLiteral("Mehmet"));
  EXPECT_EQ(first[1], text(u"staff.roles.manager"));
  EXPECT_EQ(first[3], QStringLiteral("Main Hall"));
  // An unknown role and branch leave no trace; the time stays.
  const QStringList second = meta(odd);
  ASSERT_EQ(second.size(), 2);
  // An actor that is not among the names gets the text for an unknown person; an entry without any
  // actor is put down to the system.
  EXPECT_EQ(second[0], text(u"activity.unknown_person"));
  EXPECT_EQ(meta(system).first(), text(u"activity.system"));
}

// On an Arabic page each line of an open card starts at the right and reads from there, a
// person's or branch's Latin name and the address too.
TEST_F(ActivityCardTest, InArabicEveryLineStartsAtTheRightWhateverItsLetters) {
  // The locale changes the words only; the direction of the card is set separately below. Both are
  // needed for a true Arabic page.
  scope.read<Translations>().setAppLocale(QStringLiteral("ar"));
  const AuditEntry updated = entry(R"({"id":"1","created_at":"2026-01-02T03:04:05Z",
    "action":"table.updated","actor_id":"u1","actor_role":"manager","branch_id":"b-hall",
    "ip":"10.0.0.7","before":{"name":"Hall 1"},"after":{"name":"Hall 2"}})");
  // The card is built open, so the field line and the address are there besides the title and the
  // meta line.
  ActivityEntryCard card({updated,
                          {{QStringLiteral("u1"), QStringLiteral("Mehmet Manager")}},
                          branches,
                          true,
                          [] {},
                          false,
                          [] {}},
                         texts());
  card.setLayoutDirection(Qt::RightToLeft);
  card.resize(600, 200);
  // Shown and given a turn of the event loop first, so the labels have their final widths before
  // they are measured.
  card.show();
  QCoreApplication::processEvents();
  const QList<QLabel *> labels = card.findChildren<QLabel *>();
  ASSERT_GE(labels.size(), 4);  // title, meta, the field, the address
  for (QLabel *label : labels) {
    const std::vector<screen_check::PaintedText> runs = screen_check::paintedTexts(label);
    ASSERT_FALSE(runs.empty()) << label->text().toStdString();
    // Measures the painted text, not the alignment setting: the rightmost run must end within 3
    // pixels of the label's edge, so in a label 500 wide it has to reach past 497.
    double right = 0;
    for (const screen_check::PaintedText &run : runs) right = std::max(right, run.rect.right());
    EXPECT_GT(right, label->width() - 3) << label->text().toStdString();
  }
  // The line reads from the right: the person, then their role.
  const std::vector<screen_check::PaintedText> meta =
      screen_check::paintedTexts(card.findChild<QLabel *>(QStringLiteral("activityMeta")));
  const auto runWith = [&](const QString &part) {
    return std::find_if(meta.begin(), meta.end(), [&](const screen_check::PaintedText &run) {
      return run.text.contains(part);
    });
  };
  const auto person = runWith(QStringLiteral("Mehmet"));
  const auto role = runWith(text(u"staff.roles.manager"));
  // Both runs must be found before they are dereferenced; a missing part would leave an end
  // iterator.
  ASSERT_TRUE(person != meta.end() && role != meta.end());
  // Reading from the right, the whole name lies to the right of the whole role.
  EXPECT_GT(person->rect.left(), role->rect.right());
  scope.read<Translations>().setAppLocale(QStringLiteral("en"));
}

TEST_F(ActivityCardTest, TheRawViewIsIndentedJsonInTheServersOrder) {
  // z stays before a, so keys are not sorted, and the ü is written as itself, not as an escape.
  EXPECT_EQ(auditRawJson(Json::parse(R"({"z":1,"a":{"b":[1,"ü"]}})")),
            QStringLiteral(
                "{\n  \"z\": 1,\n  \"a\": {\n    \"b\": [\n      1,\n      \"ü\"\n    ]\n  }\n}"));
  // An empty object and an absent one look the same to the reader: a dash.
  EXPECT_EQ(auditRawJson(Json::object()), QStringLiteral("—"));
  EXPECT_EQ(auditRawJson(std::nullopt), QStringLiteral("—"));
}

TEST_F(ActivityCardTest, YesterdayIsThePreviousCalendarDayAcrossAClockChange) {
  // Kept for the end of the test, because the zone belongs to the whole process and later tests
  // would inherit Berlin.
  const QByteArray saved = qgetenv("TZ");
  qputenv("TZ", "Europe/Berlin");
  tzset();
  // 30 March 2026 follows the 23-hour day of the spring change: its midnight minus 24 hours
  // falls on the 28th.
  const QDateTime now(QDate(2026, 3, 30), QTime(0, 30));
  EXPECT_EQ(auditDayTitle(QDate(2026, 3, 30), now, texts()), text(u"activity.today"));
  EXPECT_EQ(auditDayTitle(QDate(2026, 3, 29), now, texts()), text(u"activity.yesterday"));
  const QString older = auditDayTitle(QDate(2026, 3, 28), now, texts());
  // Counting back 24 hours from midnight would give this day the word for yesterday; it has to
  // show a date with its year instead.
  EXPECT_NE(older, text(u"activity.yesterday"));
  EXPECT_TRUE(older.contains(QStringLiteral("2026"))) << older.toStdString();
  // Entries one local day apart in UTC terms stay in their local day.
  const QList<ActivityDay> days = groupActivityByDay(
      {entry(R"({"id":"a","created_at":"2026-03-29T22:30:00Z"})"),    // 30th, 00:30 local
       entry(R"({"id":"b","created_at":"2026-03-29T21:50:00Z"})"),    // 29th, 23:50 local
       entry(R"({"id":"c","created_at":"2026-03-29T00:30:00Z"})")});  // 29th, 01:30 local
  // Three entries make two days, in the order they came. The last two share the 29th although the
  // clock change lies between them: 00:30 UTC is one hour behind local time, 21:50 UTC two.
  ASSERT_EQ(days.size(), 2);
  EXPECT_EQ(days[0].day, QDate(2026, 3, 30));
  EXPECT_EQ(days[1].day, QDate(2026, 3, 29));
  EXPECT_EQ(days[1].entries.size(), 2);
  // As before the test: a null value means TZ was unset, so it is removed, and tzset() makes the C
  // library notice.
  if (saved.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", saved);
  tzset();
}

}  // namespace
