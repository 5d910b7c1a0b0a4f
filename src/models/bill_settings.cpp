/*
 * Supplies the company's bill rules, either read from JSON or taken from one shared default. The
 * default reasons feed both the default settings and any parsed settings whose own list is empty.
 * Equality and hashing are written by hand here, so a new field has to be added to them as well.
 */
#include "bill_settings.h"

#include "json_reader.h"

#include <QHash>

const QList<QString> &BillSettings::defaultBillReasons() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const QList<QString> reasons{QStringLiteral("Müdavim"), QStringLiteral("Personel"),
                                      QStringLiteral("Şikayet"), QStringLiteral("Kampanya"),
                                      QStringLiteral("Diğer")};
  return reasons;
}

const BillSettings &BillSettings::defaults() {
  // By position: four switches on, servicePct 0, managerMaxDiscountPct 100, maxWriteoff 0,
  // autoWriteoffUpTo 0. A default-constructed BillSettings differs, with its switches off and no
  // reasons.
  static const BillSettings settings(
      Fields{true, true, true, true, 0, 100, 0, 0, defaultBillReasons()});
  return settings;
}

BillSettings BillSettings::fromJson(const Json &json) {
  // Must come before the reader is made, so that a null block means the defaults.
  if (json.is_null()) return defaults();
  const JsonReader read(json, "BillSettings");
  // Held in a local because the list is tested for emptiness before it is moved; an empty list
  // gives the five default reasons.
  QList<QString> reasons = read.textList("reasons");
  return BillSettings(Fields{
      read.flag("discounts_enabled", true),
      read.flag("comps_enabled", true),
      read.flag("writeoffs_enabled", true),
      read.flag("tips_enabled", true),
      read.integer("service_charge_pct", 0),
      read.integer("manager_max_discount_pct", 100),
      read.integer("max_writeoff", 0),
      read.integer("auto_writeoff_up_to", 0),
      reasons.isEmpty() ? defaultBillReasons() : std::move(reasons),
  });
}

bool operator==(const BillSettings &a, const BillSettings &b) {
  const BillSettings::Fields &x = a.data();
  const BillSettings::Fields &y = b.data();
  return x.discountsEnabled == y.discountsEnabled && x.compsEnabled == y.compsEnabled &&
         x.writeoffsEnabled == y.writeoffsEnabled && x.tipsEnabled == y.tipsEnabled &&
         x.servicePct == y.servicePct && x.managerMaxDiscountPct == y.managerMaxDiscountPct &&
         x.maxWriteoff == y.maxWriteoff && x.autoWriteoffUpTo == y.autoWriteoffUpTo &&
         x.reasons == y.reasons;
}

// Leaving out the switches keeps the hash valid, since equal settings still hash alike. Settings
// that differ only in a switch collide and are separated by ==.
size_t qHash(const BillSettings &settings, size_t seed) {
  const BillSettings::Fields &x = settings.data();
  return qHashMulti(seed, qHashRange(x.reasons.begin(), x.reasons.end()), x.servicePct,
                    x.managerMaxDiscountPct, x.maxWriteoff, x.autoWriteoffUpTo);
}
