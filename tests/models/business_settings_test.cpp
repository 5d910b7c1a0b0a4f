/*
 * Checks how BusinessSettings is built from JSON and how two settings compare. Each case goes
 * through read(), which parses a literal and passes it to BusinessSettings::fromJson, then looks
 * at the getters or expects ModelReadError. The payments key steers the whole reading: without it
 * the result equals the defaults whatever else the object holds, and with it the bills and
 * delegation parts count too. The cases share no state and can run in any order.
 */
#include "models/business_settings.h"
#include "model_json.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

// Decodes the literals as UTF-8, which reasons such as "Doğum günü" need in order to match what
// the reader gives.
QList<QString> texts(std::initializer_list<const char *> values) {
  QList<QString> list;
  for (const char *value : values) list.append(QString::fromUtf8(value));
  return list;
}

BusinessSettings read(const char *json) {
  return BusinessSettings::fromJson(parseJson(json));
}

TEST(BusinessSettingsReading, KnownMethodsInTheClientsOrder) {
  const BusinessSettings settings =
      read(R"({"payments": {"enabled_methods": ["card", "cash", "crypto", 3]}})");
  // The input lists card before cash, yet cash comes out first: the order is that of
  // paymentMethodOrder(). The unknown "crypto" and the number 3 are dropped without an error.
  EXPECT_EQ(settings.paymentMethods(), texts({"cash", "card"}));
  EXPECT_TRUE(settings.splitEnabled());
  EXPECT_EQ(BusinessSettings::paymentMethodOrder(),
            texts({"cash", "card", "meal_voucher", "on_account"}));
}

TEST(BusinessSettingsReading, PaymentsWithoutMethodsOffersNone) {
  const BusinessSettings settings = read(R"({"payments": {"split_enabled": false}})");
  // An empty payments object means no methods, whereas a missing one gives the default cash and
  // card.
  EXPECT_TRUE(settings.paymentMethods().isEmpty());
  EXPECT_FALSE(settings.splitEnabled());
  EXPECT_EQ(settings.bills(), BillSettings::defaults());
}

TEST(BusinessSettingsReading, WithoutPaymentsEverythingIsDefault) {
  const BusinessSettings settings = read(R"({"bills": {"tips_enabled": false}, "delegation": 1})");
  EXPECT_EQ(settings, BusinessSettings::defaults());
  EXPECT_TRUE(settings.bills().tipsEnabled());
  EXPECT_EQ(settings.paymentMethods(), texts({"cash", "card"}));
}

TEST(BusinessSettingsReading, DelegationAndBillRules) {
  const BusinessSettings settings =
      read(R"({"payments": {}, "delegation": {"manager": ["payments"]},
    "bills": {"tips_enabled": false, "manager_max_discount_pct": 12.5, "service_charge_pct": 10,
              "reasons": ["Doğum günü"]}})");
  EXPECT_EQ(settings.managerDelegation(), texts({"payments"}));
  EXPECT_FALSE(settings.bills().tipsEnabled());
  EXPECT_TRUE(settings.bills().discountsEnabled());
  // The fraction is cut, not rounded up: 12.5 becomes 12.
  EXPECT_EQ(settings.bills().managerMaxDiscountPct(), 12);
  EXPECT_EQ(settings.bills().servicePct(), 10);
  EXPECT_EQ(settings.bills().reasons(), texts({"Doğum günü"}));
  // An empty reasons list does not stay empty; the five built-in reasons take its place.
  EXPECT_EQ(read(R"({"payments": {}, "bills": {"reasons": []}})").bills().reasons(),
            texts({"Müdavim", "Personel", "Şikayet", "Kampanya", "Diğer"}));
  EXPECT_EQ(read(R"({"payments": {}, "delegation": {}})").managerDelegation(), QList<QString>());
}

TEST(BusinessSettingsReading, WrongTypesFail) {
  for (const char *bad :
       {R"({"payments": []})", R"({"payments": {"enabled_methods": "cash"}})",
        R"({"payments": {"split_enabled": 1}})", R"({"payments": {}, "delegation": []})",
        R"({"payments": {}, "delegation": {"manager": "payments"}})",
        R"({"payments": {}, "bills": {"reasons": "x"}})",
        R"({"payments": {}, "bills": {"max_writeoff": "100"}})",
        R"({"payments": {}, "bills": {"comps_enabled": null, "tips_enabled": "no"}})"}) {
    EXPECT_THROW(read(bad), ModelReadError) << bad;
  }
}

TEST(BusinessSettingsValue, ComparesEveryFieldHashesAsDescribed) {
  const BusinessSettings a = read(R"({"payments": {}, "bills": {"tips_enabled": true}})");
  const BusinessSettings b = read(R"({"payments": {}, "bills": {"tips_enabled": false}})");
  EXPECT_NE(a, b);
  EXPECT_NE(a.bills(), b.bills());
  // The switches stay out of the hash by design; unequal settings may share one.
  EXPECT_EQ(qHash(a.bills()), qHash(b.bills()));
  // Leaving bills out hashes the same as spelling out tips_enabled as true.
  EXPECT_EQ(qHash(a), qHash(read(R"({"payments": {}})")));
  EXPECT_NE(read(R"({"payments": {"enabled_methods": ["cash", "card"]}})"),
            read(R"({"payments": {"enabled_methods": ["card"]}})"));
}

}  // namespace
