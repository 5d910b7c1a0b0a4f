/*
 * Tests what can be done to an open bill: discounts, comps, cancelled lines and the waived service
 * charge, with the rights and settings that limit them. Each test starts from the same bill, and
 * the helpers post one change and return the answer, usually the whole bill with its new totals.
 * Amounts are integers in hundredths, so 560.00 is 56000. The refusal cases run as a parameterized
 * suite on that bill, and the tests after it cover settings, events and the closed bill.
 */
#include "table_service_fixture.h"

namespace {

class SessionsModuleTest : public TableServiceFixture {
 protected:
  // A bill at Salon 1: two lattes and a burger (560.00 in all).
  void SetUp() override {
    TableServiceFixture::SetUp();
    sessionId = openBill(QStringLiteral("t-h1"), {line("p-latte", 2), line("p-burger", 1)});
    // The line ids are given out by the server, so they are looked up by product once the bill is
    // open. The tests need them to address a single line.
    const Json opened = bill(sessionId).body;
    latte = lineOf(opened, "p-latte");
    burger = lineOf(opened, "p-burger");
  }
  QString path(const char *pattern, const std::string &id) {
    return QString::fromLatin1(pattern).arg(QString::fromStdString(id));
  }
  // Without item_id in the body the discount applies to the whole bill; with it, to that line.
  WireAnswer discount(const QByteArray &bearer, const Json &body) {
    return api.post(path("/sessions/%1/discounts", sessionId), body, bearer);
  }
  WireAnswer comp(const QByteArray &bearer, const std::string &lineId) {
    return api.post(path("/order-items/%1/comp", lineId),
                    Json{{"reason", "Personel"}, {"note", ""}}, bearer);
  }
  // The body is passed through unchanged, so a test can leave out the quantity, which cancels the
  // whole line.
  WireAnswer cancel(const QByteArray &bearer, const std::string &lineId, const Json &body) {
    return api.post(path("/order-items/%1/cancel", lineId), body, bearer);
  }

  std::string sessionId, latte, burger;
};

TEST_F(SessionsModuleTest, BillOfATableIsReadByTableAndById) {
  const WireAnswer byTable = api.get(QStringLiteral("/tables/t-h1/session"), waiter);
  EXPECT_EQ(byTable.body["session"]["id"], sessionId);
  EXPECT_EQ(byTable.body["session"]["total"], 2 * kLatte + kBurger);
  // A table without an open bill still answers, with a null session, whereas an unknown session id
  // is an error.
  EXPECT_TRUE(api.get(QStringLiteral("/tables/t-h2/session"), waiter).body["session"].is_null());
  EXPECT_EQ(bill(sessionId).body["subtotal"], 2 * kLatte + kBurger);
  EXPECT_EQ(api.get(QStringLiteral("/sessions/s-none"), owner).errorCode(), "session_not_found");
}

TEST_F(SessionsModuleTest, DiscountsCompsAndServiceChargeChangeTheTotal) {
  // The percentage is set directly on the stored session, before the first change, so each answer
  // below is calculated with it.
  demo().session(QString::fromStdString(sessionId))->servicePct = 10;
  // The order of the three changes matters: the indexes 0 and 2 used below are the comp and the
  // percent discount, and the percentage is taken from what the comp and the line discount leave.
  WireAnswer answer = comp(manager, latte);
  ASSERT_EQ(answer.status, 200) << answer.raw.toStdString();
  EXPECT_EQ(answer.body["comp_total"], 2 * kLatte);
  answer = discount(manager, {{"item_id", burger},
                              {"type", "amount"},
                              {"value", 4500},
                              {"reason", "Kampanya"},
                              {"note", ""}});
  EXPECT_EQ(answer.body["discount_total"], 4500);
  answer = discount(
      manager, {{"type", "percent"}, {"value", 10}, {"reason", "Müdavim"}, {"note", "regular"}});
  // 345.00 − 45.00 = 300.00; 10 % off is 30.00; service 10 % of 270.00.
  EXPECT_EQ(answer.body["discount_total"], 4500 + 3000);
  EXPECT_EQ(answer.body["service_charge"], 2700);
  EXPECT_EQ(answer.body["total"], 27000 + 2700);
  // A copy, because answer is overwritten below while the comp's id is still read from here.
  const Json adjustments = answer.body["adjustments"];
  ASSERT_EQ(adjustments.size(), 3u);
  EXPECT_EQ(adjustments[2]["kind"], "discount");
  EXPECT_EQ(adjustments[2]["value_type"], "percent");
  EXPECT_EQ(adjustments[2]["amount"], 3000);
  EXPECT_TRUE(adjustments[2]["item_id"].is_null());

  // Waiving removes the 2700 and leaves the discounted 27000. The waiter may do this, although
  // discounts and comps are refused to the same user.
  answer = api.send("PUT", path("/sessions/%1/service-charge", sessionId), Json{{"waived", true}},
                    waiter);
  EXPECT_EQ(answer.body["service_charge"], 0);
  EXPECT_TRUE(answer.body["service_charge_waived"].get<bool>());
  EXPECT_EQ(answer.body["total"], 27000);

  const std::string compId = adjustments[0]["id"];
  // Removing the comp leaves the two discounts in place; adjustments are undone one at a time.
  answer = api.send("DELETE", QStringLiteral("/adjustments/%1").arg(QString::fromStdString(compId)),
                    std::nullopt, manager);
  EXPECT_EQ(answer.body["comp_total"], 0);
  EXPECT_EQ(answer.body["adjustments"].size(), 2u);
}

// One refused discount: who asks, what is sent, and the expected status and error code. The name
// also becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct Refusal {
  const char *name;
  const char *who;  // "waiter", "manager" or "owner"
  Json body;
  int status;
  const char *code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Failures then show the case name and not a dump of the struct.
void PrintTo(const Refusal &c, std::ostream *out) {
  *out << c.name;
}

class DiscountRefusalTest : public SessionsModuleTest,
                            public ::testing::WithParamInterface<Refusal> {};

TEST_P(DiscountRefusalTest, DiscountIsRefused) {
  const Refusal &c = GetParam();
  const QByteArray bearer = std::string(c.who) == "waiter" ? waiter : manager;
  const WireAnswer answer = discount(bearer, c.body);
  EXPECT_EQ(answer.status, c.status) << answer.raw.toStdString();
  EXPECT_EQ(answer.errorCode(), c.code);
  // The bill is read again because a refusal must also leave nothing behind in the store.
  EXPECT_EQ(bill(sessionId).body["discount_total"], 0);
}

// The manager's limit holds for both kinds of discount: 21 percent is refused, and so is 11301,
// about 20.2 percent of the 56000 bill. The huge amount still fits a signed 64-bit integer, whose
// maximum is about 9.22e18, but even doubling it would overflow, so it must be refused before it
// is used in a calculation. An absent item_id means the whole bill, while null or a list is a type
// error; treating them alike would turn a malformed line discount into one on everything.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscountRefusalTest,
    ::testing::Values(
        Refusal{"WaiterWithoutTheRight",
                "waiter",
                {{"type", "percent"}, {"value", 10}, {"reason", "Diğer"}},
                403,
                "forbidden"},
        Refusal{"ManagerAboveTheLimit",
                "manager",
                {{"type", "percent"}, {"value", 21}, {"reason", "Diğer"}},
                422,
                "discount_limit_exceeded"},
        Refusal{"ManagerAmountAboveTheLimit",
                "manager",
                {{"type", "amount"}, {"value", 11301}, {"reason", "Diğer"}},
                422,
                "discount_limit_exceeded"},
        Refusal{"PercentAbove100",
                "manager",
                {{"type", "percent"}, {"value", 101}, {"reason", "Diğer"}},
                422,
                "invalid_discount"},
        Refusal{"FractionalPercent",
                "manager",
                {{"type", "percent"}, {"value", 12.5}, {"reason", "Diğer"}},
                422,
                "invalid_discount"},
        Refusal{"AbsurdAmount",
                "manager",
                {{"type", "amount"}, {"value", 9000000000000000000}, {"reason", "Diğer"}},
                422,
                "invalid_discount"},
        Refusal{"NoReason",
                "manager",
                {{"type", "amount"}, {"value", 100}, {"reason", " "}},
                422,
                "reason_required"},
        Refusal{"UnknownLine",
                "manager",
                {{"item_id", "oi-none"}, {"type", "amount"}, {"value", 100}, {"reason", "Diğer"}},
                404,
                "item_not_found"},
        // A line id that is not a text is no whole-bill discount.
        Refusal{
            "LineIdAList",
            "manager",
            {{"item_id", Json::array()}, {"type", "amount"}, {"value", 100}, {"reason", "Diğer"}},
            400,
            "invalid_type"},
        Refusal{"LineIdNull",
                "manager",
                {{"item_id", nullptr}, {"type", "amount"}, {"value", 100}, {"reason", "Diğer"}},
                400,
                "invalid_type"},
        Refusal{"LineIdEmpty",
                "manager",
                {{"item_id", ""}, {"type", "amount"}, {"value", 100}, {"reason", "Diğer"}},
                404,
                "item_not_found"},
        Refusal{"ValueAsText",
                "manager",
                {{"type", "amount"}, {"value", "100"}, {"reason", "Diğer"}},
                400,
                "invalid_type"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionsModuleTest, OwnerIsNotBoundByTheManagersDiscountLimit) {
  // A discount of 100 percent is the upper end of the valid range and brings the total to exactly
  // 0, not below.
  const WireAnswer answer =
      discount(owner, {{"type", "percent"}, {"value", 100}, {"reason", "Personel"}, {"note", ""}});
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body["total"], 0);
}

TEST_F(SessionsModuleTest, DiscountsAndCompsFollowTheBusinessSettings) {
  // Both switches are turned off in the store, and the owner asks, so neither a missing right nor
  // the manager's limit can explain the refusals.
  demo().rules.bills.discountsEnabled = false;
  demo().rules.bills.compsEnabled = false;
  EXPECT_EQ(discount(owner, {{"type", "percent"}, {"value", 5}, {"reason", "Diğer"}}).errorCode(),
            "discounts_disabled");
  EXPECT_EQ(comp(owner, latte).errorCode(), "comps_disabled");
}

TEST_F(SessionsModuleTest, CompedLineTakesNoSecondCompNorADiscount) {
  ASSERT_EQ(comp(manager, latte).status, 200);
  EXPECT_EQ(comp(manager, latte).errorCode(), "item_already_comped");
  EXPECT_EQ(discount(manager,
                     {{"item_id", latte}, {"type", "percent"}, {"value", 5}, {"reason", "Diğer"}})
                .errorCode(),
            "item_comped");
  // The burger has no comp yet, so this refusal comes from the waiter's missing right and not from
  // the state of the line.
  EXPECT_EQ(comp(waiter, burger).errorCode(), "forbidden");
}

TEST_F(SessionsModuleTest, PartOfALineIsCancelledWithItsReason) {
  const WireAnswer answer =
      cancel(waiter, latte, {{"reason", "Müşteri vazgeçti"}, {"quantity", 1}});
  ASSERT_EQ(answer.status, 200) << answer.raw.toStdString();
  const Json &items = answer.body["items"];
  // Cancelling one of two lattes splits the line. The original keeps its id with quantity 1, the
  // cancelled part follows it as a line of its own, and the burger moves to index 2. The total
  // falls from 56000 to 45250.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]["id"], latte);
  EXPECT_EQ(items[0]["quantity"], 1);
  EXPECT_EQ(items[1]["status"], "cancelled");
  EXPECT_EQ(items[1]["quantity"], 1);
  EXPECT_EQ(items[1]["cancel_reason"], "Müşteri vazgeçti");
  EXPECT_EQ(answer.body["total"], kLatte + kBurger);
}

TEST_F(SessionsModuleTest, WholeLineCancelDropsItsAdjustments) {
  ASSERT_EQ(comp(manager, burger).status, 200);
  // No quantity is given, so the line is not split: the burger stays at index 1 and only its
  // status changes. Its comp must go too, or comp_total would still count a line that no longer
  // costs anything.
  const WireAnswer answer = cancel(waiter, burger, {{"reason", "Yanlış giriş"}});
  EXPECT_EQ(answer.body["items"][1]["status"], "cancelled");
  EXPECT_EQ(answer.body["comp_total"], 0);
  EXPECT_TRUE(answer.body["adjustments"].empty());
  EXPECT_EQ(answer.body["total"], 2 * kLatte);
  EXPECT_EQ(cancel(waiter, burger, {{"reason", "again"}}).errorCode(), "item_already_cancelled");
}

TEST_F(SessionsModuleTest, CancelNeedsAReasonAQuantityInRangeAndTheRight) {
  EXPECT_EQ(cancel(waiter, latte, {{"reason", ""}}).errorCode(), "reason_required");
  // The line holds two lattes, so 1 and 2 are valid and 3 and 0 lie just outside.
  EXPECT_EQ(cancel(waiter, latte, {{"reason", "x"}, {"quantity", 3}}).errorCode(),
            "invalid_quantity");
  EXPECT_EQ(cancel(waiter, latte, {{"reason", "x"}, {"quantity", 0}}).errorCode(),
            "invalid_quantity");
  EXPECT_EQ(cancel(kitchen, latte, {{"reason", "x"}}).status, 403);
  // None of the refused cancels may have changed the bill.
  EXPECT_EQ(bill(sessionId).body["total"], 2 * kLatte + kBurger);
}

TEST_F(SessionsModuleTest, ChangesTellTheSocketsWhichTable) {
  // Listening starts before the first change so that its event cannot be missed. The events carry
  // the table id, so a client can tell which table to refresh.
  EventListener listener(server, api, owner);
  cancel(waiter, latte, {{"reason", "x"}, {"quantity", 1}});
  const Json cancelled = listener.waitFor("order_item.cancelled");
  EXPECT_EQ(cancelled["branch_id"], "b-hall");
  EXPECT_EQ(cancelled["data"]["table_id"], "t-h1");
  EXPECT_EQ(cancelled["data"]["item_id"], latte);
  comp(manager, burger);
  const Json updated = listener.waitFor("table.updated");
  EXPECT_EQ(updated["data"]["table_id"], "t-h1");
  EXPECT_EQ(updated["data"]["session_id"], sessionId);
}

TEST_F(SessionsModuleTest, ClosedBillTakesNoMoreChanges) {
  // The card payment covers the full 56000, which the close needs. The line ids still resolve
  // afterwards, so the error names the closed bill and not an unknown item.
  ASSERT_EQ(
      close(waiter, sessionId,
            {{"payments", Json::array({{{"method", "card"}, {"amount", 2 * kLatte + kBurger}}})}})
          .status,
      200);
  EXPECT_EQ(comp(manager, latte).errorCode(), "session_not_open");
  EXPECT_EQ(cancel(waiter, latte, {{"reason", "x"}}).errorCode(), "session_not_open");
}

}  // namespace
