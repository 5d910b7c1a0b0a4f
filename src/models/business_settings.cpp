/*
 * Builds the company settings from up to three blocks of one JSON object: payments, delegation and
 * bills. The payments block decides first, since without it the shared defaults are returned and
 * the other two are not read. The bill rules are left to BillSettings for parsing, defaults,
 * comparison and hashing.
 */
#include "business_settings.h"

#include "json_reader.h"

#include <QHash>

// Serves as both the list of accepted codes and their order: a code missing here is dropped by
// fromJson even if the company enables it.
const QList<QString> &BusinessSettings::paymentMethodOrder() {
  static const QList<QString> order{QStringLiteral("cash"), QStringLiteral("card"),
                                    QStringLiteral("meal_voucher"), QStringLiteral("on_account")};
  return order;
}

const BusinessSettings &BusinessSettings::defaults() {
  // Depends on BillSettings::defaults(), which is built on demand, so the order in which source
  // files are initialised does not matter.
  static const BusinessSettings settings(
      Fields{{QStringLiteral("cash"), QStringLiteral("card")}, true, {}, BillSettings::defaults()});
  return settings;
}

BusinessSettings BusinessSettings::fromJson(const Json &json) {
  const JsonReader read(json, "BusinessSettings");
  // Settings without a payments block are the defaults, whatever else they hold.
  const Json *payments = read.object("payments");
  if (!payments) return defaults();
  const JsonReader readPayments(*payments, "BusinessSettings.payments");

  // The known codes, in the client's order; anything else in the array is dropped.
  QList<QString> methods;
  // Without this array the list stays empty; the cash and card default applies only when the whole
  // payments block is missing.
  if (const Json *enabled = readPayments.array("enabled_methods")) {
    // Walking the known codes outside and the array inside gives the client's order and no
    // duplicates: ["card", "x", "cash", "card"] becomes cash, card.
    for (const QString &method : paymentMethodOrder()) {
      const std::string code = method.toStdString();
      for (const Json &element : *enabled) {
        if (element.is_string() && element.get_ref<const std::string &>() == code) {
          methods.append(method);
          // One match is enough; going on would add the method again for a repeated code.
          break;
        }
      }
    }
  }
  const bool splitEnabled = readPayments.flag("split_enabled", true);

  // Stays empty, so nothing is delegated, when there is no delegation object.
  QList<QString> delegation;
  if (const Json *delegationObject = read.object("delegation")) {
    delegation = JsonReader(*delegationObject, "BusinessSettings.delegation").textList("manager");
  }
  const Json *bills = read.object("bills");
  return BusinessSettings(
      Fields{std::move(methods), splitEnabled, std::move(delegation),
             bills ? BillSettings::fromJson(*bills) : BillSettings::defaults()});
}

bool operator==(const BusinessSettings &a, const BusinessSettings &b) {
  const BusinessSettings::Fields &x = a.data();
  const BusinessSettings::Fields &y = b.data();
  return x.paymentMethods == y.paymentMethods && x.splitEnabled == y.splitEnabled &&
         x.managerDelegation == y.managerDelegation && x.bills == y.bills;
}

// The bill rules enter through their own qHash, so settings that differ only in a bill switch
// share a hash and rely on ==.
size_t qHash(const BusinessSettings &settings, size_t seed) {
  const BusinessSettings::Fields &x = settings.data();
  return qHashMulti(seed, qHashRange(x.paymentMethods.begin(), x.paymentMethods.end()),
                    x.splitEnabled,
                    qHashRange(x.managerDelegation.begin(), x.managerDelegation.end()), x.bills);
}
