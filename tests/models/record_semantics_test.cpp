/*
 * Checks what the model records have in common: equality, hashing, read-only access, tolerance of
 * unknown keys and their text form. A record keeps its values in a Fields struct, handed out by
 * data(), and the two sample classes show how it describes them through recordName and
 * recordFields(). The fixtures hold one valid JSON object each, and the cases vary them through
 * with(), which works on a copy. The reader table runs the same unknown-key check over all the
 * listed records. The last case repeats the checks for a std::variant of records.
 */
#include "model_json.h"
#include "models/adjust_reason.h"
#include "models/app_user.h"
#include "models/bill.h"
#include "models/branch.h"
#include "models/business_settings.h"
#include "models/category.h"
#include "models/daily_report.h"
#include "models/placed_order.h"
#include "models/print_to.h"
#include "models/product.h"
#include "models/staff_member.h"
#include "models/table_info.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <unordered_set>
#include <variant>

// A closed family built the way the sign-in states are: one record per variant named
// "Family.variant", the family a std::variant of them; in the global namespace like theirs.
class SampleIdle {
 public:
  struct Fields {};
  static constexpr std::string_view recordName = "Sample.idle";
  // A record without fields still needs this; the empty tuple is what prints as "Sample.idle()".
  static constexpr auto recordFields() { return std::tuple{}; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

class SampleWaiting {
 public:
  // Filled by position, as in SampleWaiting({user, token}). Both members are QString, so swapping
  // them would still compile but exchange the values.
  struct Fields {
    QString user;
    QString token;
  };
  static constexpr std::string_view recordName = "Sample.waiting";
  static constexpr auto recordFields() {
    // unprintedField keeps the token out of toString() while it still counts for equality, so a
    // secret does not show up in printed values.
    return std::tuple{field("user", &Fields::user), unprintedField("token", &Fields::token)};
  }
  explicit SampleWaiting(Fields fields) : m_fields(std::move(fields)) {}
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

using Sample = std::variant<SampleIdle, SampleWaiting>;

namespace {

// These fixtures must stay above kReaders, which calls dump() on two of them while it is being
// built. Objects at namespace scope in one file are initialised in the order they are defined.
const Json kSemanticsItem = parseJson(R"({"id": "i1", "product_id": "p1", "product_name": "Tea",
  "unit_price": 1500, "quantity": 2, "waiter_id": "w1", "created_at": "2024-05-01T10:05:00Z"})");
const Json kSemanticsBill = parseJson(R"({"id": "s1", "branch_id": "b1", "table_id": "t1",
  "table_name": "A1", "status": "void", "total": 3000, "opened_at": "2024-05-01T10:00:00Z"})");
// Permissions are listed with reports first on purpose; the printing case expects floor first.
const Json kSemanticsUser = parseJson(R"({"id": "u1", "email": "ada@example.com", "name": "Ada",
  "role": "owner", "tenant": {"id": "t1", "slug": "cafe", "name": "Café"},
  "branch_ids": ["b1", "b2"], "password_expires_at": "2025-01-01T00:00:00Z",
  "permissions": ["reports", "floor"]})");

// Builds a bill whose items differ only in their id, so order and identity can be tested without
// other differences. with() takes its object by value, so the shared fixtures stay unchanged.
Json billWithItems(std::initializer_list<const char *> ids) {
  Json items = Json::array();
  for (const char *id : ids) items.push_back(with(kSemanticsItem, "id", id));
  return with(kSemanticsBill, "items", items);
}

TEST(RecordEquality, TwoReadingsAreEqualAndHashEqual) {
  const Bill a = Bill::fromJson(billWithItems({"i1", "i2"}));
  const Bill b = Bill::fromJson(billWithItems({"i1", "i2"}));
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  // std::hash is checked beside qHash because std::unordered_set below relies on it.
  EXPECT_EQ(std::hash<Bill>()(a), std::hash<Bill>()(b));
  EXPECT_NE(a, Bill::fromJson(billWithItems({"i1", "i3"})));
  // A single changed number outside the list is enough to make two bills unequal.
  EXPECT_NE(a, Bill::fromJson(with(billWithItems({"i1", "i2"}), "tip", 1)));
  const std::unordered_set<Bill> set{a, b};
  EXPECT_EQ(set.size(), 1u);
}

TEST(RecordEquality, ListsCompareInOrderSetsAndMapsInAnyOrder) {
  EXPECT_NE(Bill::fromJson(billWithItems({"i1", "i2"})),
            Bill::fromJson(billWithItems({"i2", "i1"})));

  // Takes a copy of the field struct, so that one field can be changed and a new record built with
  // everything else as it was read.
  AppUser::Fields fields = AppUser::fromJson(kSemanticsUser).data();
  fields.permissions = {Permission::floor, Permission::reports};
  const AppUser forward(fields);
  fields.permissions = {Permission::reports, Permission::floor};
  const AppUser backward(fields);
  // Permissions form a set, so the order in which they were added changes neither equality nor the
  // hash.
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(qHash(forward), qHash(backward));
  fields.permissions = {Permission::reports};
  EXPECT_NE(forward, AppUser(fields));

  const Json category = parseJson(R"({"id": "c1", "name": "Drinks"})");
  const Category en = Category::fromJson(with(
      category, "translations", parseJson(R"({"en": {"name": "Drinks"}, "de": {"name": "Ge"}})")));
  const Category de = Category::fromJson(with(
      category, "translations", parseJson(R"({"de": {"name": "Ge"}, "en": {"name": "Drinks"}})")));
  EXPECT_EQ(en, de);
  EXPECT_EQ(qHash(en), qHash(de));
  // The printed map keeps the order of the JSON, en before de, although equality ignores that
  // order.
  EXPECT_EQ(toString(en),
            u"Category(id: c1, name: Drinks, icon: , sort: 0, imageUrl: null, "
            u"isActive: true, nameTranslations: {en: Drinks, de: Ge})");
}

TEST(RecordEquality, DatesCompareByInstantAndMark) {
  const Json utc = with(kSemanticsBill, "opened_at", "2024-05-01T10:00:00Z");
  Bill::Fields local = Bill::fromJson(utc).data();
  // Same instant, different mark: the rest of the bill is untouched, so this alone must make the
  // two unequal.
  local.openedAt = local.openedAt.toLocal();
  EXPECT_NE(Bill::fromJson(utc), Bill(local));
  // 12:00 at +02:00 is 10:00 UTC and is stored as such, so both texts give the same bill.
  EXPECT_EQ(Bill::fromJson(utc),
            Bill::fromJson(with(kSemanticsBill, "opened_at", "2024-05-01T12:00:00+02:00")));
}

TEST(RecordCollections, AreHandedOutReadOnly) {
  const Bill bill = Bill::fromJson(billWithItems({"i1"}));
  // The getter returns a reference, and std::is_const_v is false for any reference type, so the
  // reference has to be removed first. A getter that handed out a mutable list would stop the
  // build here.
  static_assert(std::is_const_v<std::remove_reference_t<decltype(bill.items())>>);
  static_assert(std::is_const_v<std::remove_reference_t<decltype(bill.payments())>>);
  static_assert(std::is_const_v<std::remove_reference_t<decltype(bill.data())>>);
  // Equal addresses show that the getter hands out the stored list and does not build a new one on
  // each call.
  EXPECT_EQ(&bill.items(), &bill.items());
  QList<BillItem> copy = bill.items();
  // Appending changes only the copy; the bill still has one item and equals a fresh reading.
  copy.append(copy.first());
  EXPECT_EQ(bill.items().size(), 1);
  EXPECT_EQ(bill, Bill::fromJson(billWithItems({"i1"})));
}

// Every record, read from its smallest valid object.
const std::vector<std::pair<std::string, std::function<void(const Json &)>>> kReaders{
    {R"({"id": "u1", "email": "e", "name": "n", "role": "waiter", "password_expires_at":
        "2025-01-01", "tenant": {"id": "t", "slug": "s", "name": "n"}})",
     [](const Json &j) { AppUser::fromJson(j); }},
    {R"({"id": "b1", "slug": "s", "name": "n"})", [](const Json &j) { Branch::fromJson(j); }},
    {R"({"id": "t1", "branch_id": "b", "name": "n"})",
     [](const Json &j) { TableInfo::fromJson(j); }},
    {R"({"id": "p", "category_id": "c", "name": "n", "price": 1})",
     [](const Json &j) { Product::fromJson(j); }},
    {R"({"id": "c", "name": "n"})", [](const Json &j) { Category::fromJson(j); }},
    {kSemanticsBill.dump(), [](const Json &j) { Bill::fromJson(j); }},
    {kSemanticsItem.dump(), [](const Json &j) { BillItem::fromJson(j); }},
    {R"({"method": "cash", "amount": 1})", [](const Json &j) { Payment::fromJson(j); }},
    {R"({"id": "a", "kind": "comp"})", [](const Json &j) { Adjustment::fromJson(j); }},
    {R"({})", [](const Json &j) { DailyReport::fromJson(j); }},
    {R"({})", [](const Json &j) { BusinessSettings::fromJson(j); }},
    {R"({"payments": {}, "bills": {}, "delegation": {}})",
     [](const Json &j) { BusinessSettings::fromJson(j); }},
    {R"({"id": "s"})", [](const Json &j) { StaffMember::fromJson(j); }},
};

TEST(RecordReading, UnknownKeysOfAnyTypeNeverFail) {
  // One value for each kind of JSON: null, flag, integer, fraction, text, array and object. With
  // 13 readers that makes 91 readings.
  const char *values[] = {"null", "true", "1", "1.5", R"("x")", "[1, {}]", R"({"id": 5})"};
  for (const auto &[json, read] : kReaders) {
    for (const char *value : values) {
      // The object is parsed anew for each value, and the failure text names both the record and
      // the value that broke it.
      EXPECT_NO_THROW(read(with(parseJson(json), "unexpected_key", parseJson(value))))
          << json << " + " << value;
    }
  }
}

TEST(RecordPrinting, MatchesTheTextForms) {
  EXPECT_EQ(toString(Branch::fromJson(parseJson(R"({"id": "b1", "slug": "centre",
    "name": "Centre"})"))),
            u"Branch(id: b1, slug: centre, name: Centre, address: null)");
  // Enum values print as type and enumerator, the same form that appears inside a record, as in
  // "role: Role.owner" below.
  EXPECT_EQ(toString(Role::owner), u"Role.owner");
  EXPECT_EQ(toString(BillStatus::voided), u"BillStatus.voided");
  EXPECT_EQ(toString(Permission::settingsPayments), u"Permission.settingsPayments");
  EXPECT_EQ(toString(AppUser::fromJson(kSemanticsUser)),
            u"AppUser(id: u1, email: ada@example.com, name: Ada, role: Role.owner, "
            u"tenant: TenantInfo(id: t1, slug: cafe, name: Café, deletionDueAt: null), "
            u"branchIds: [b1, b2], passwordExpiresAt: 2025-01-01 00:00:00.000Z, "
            u"permissions: {Permission.floor, Permission.reports})");
  // Several rules meet in one text: the "session" object prints as bill, 1250.75 is cut to 1250,
  // 250 microseconds print as .000250, and absent area and QR code print as empty.
  EXPECT_EQ(toString(TableInfo::fromJson(parseJson(R"({"id": "t1", "branch_id": "b1",
    "name": "A1", "capacity": 4, "session": {"id": "s1", "total": 1250.75, "item_count": 2,
    "opened_at": "2024-05-01T10:00:00.000250Z"}})"))),
            u"TableInfo(id: t1, branchId: b1, name: A1, area: , isActive: true, qrCode: , "
            u"capacity: 4, bill: OpenBillSummary(id: s1, total: 1250, itemCount: 2, "
            u"openedAt: 2024-05-01 10:00:00.000250Z))");
  // The Fields are given by position; a customer prints as a nested record, and the missing last
  // field prints as null.
  EXPECT_EQ(toString(Payment(Payment::Fields{
                QStringLiteral("on_account"), 500,
                Customer(Customer::Fields{QStringLiteral("Ada"), QStringLiteral("555"), QString()}),
                std::nullopt})),
            u"Payment(method: on_account, amount: 500, "
            u"customer: Customer(name: Ada, phone: 555, note: ), reversalOf: null)");
  // Goes through GoogleTest's own printer, so failed expectations show the same text as
  // toString().
  EXPECT_EQ(::testing::PrintToString(Role::kitchen), "Role.kitchen");
  EXPECT_EQ(::testing::PrintToString(
                AdjustReason(AdjustReason::Fields{QStringLiteral("Personel"), QStringLiteral("")})),
            "AdjustReason(reason: Personel, note: )");
}

TEST(ClosedFamily, VariantsPrintCompareAndHash) {
  // Declared as Sample, not as the variant's own type, so that printing, comparing and hashing run
  // on the std::variant.
  const Sample idle = SampleIdle();
  const Sample waiting = SampleWaiting({QStringLiteral("ada"), QStringLiteral("secret")});
  EXPECT_EQ(toString(idle), u"Sample.idle()");
  EXPECT_EQ(toString(waiting), u"Sample.waiting(user: ada)");
  EXPECT_EQ(idle, Sample(SampleIdle()));
  EXPECT_NE(idle, waiting);
  // The unprinted token still tells two values apart.
  EXPECT_NE(waiting, Sample(SampleWaiting({QStringLiteral("ada"), QStringLiteral("other")})));
  // Compares with a second value built from the same texts, so the hash has to depend on content
  // and not on the object.
  EXPECT_EQ(qHash(waiting),
            qHash(Sample(SampleWaiting({QStringLiteral("ada"), QStringLiteral("secret")}))));
}

}  // namespace
