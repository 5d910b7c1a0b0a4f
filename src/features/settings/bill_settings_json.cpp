/*
 * Copies the rules field by field into a flat JSON object, without checking or converting the
 * numbers.
 */
#include "features/settings/bill_settings_json.h"

Json billSettingsJson(const BillSettings &rules) {
  const BillSettings::Fields &f = rules.data();
  Json reasons = Json::array();
  for (const QString &reason : f.reasons) reasons.push_back(reason.toStdString());
  Json body = Json::object();
  body["discounts_enabled"] = f.discountsEnabled;
  body["comps_enabled"] = f.compsEnabled;
  body["writeoffs_enabled"] = f.writeoffsEnabled;
  body["tips_enabled"] = f.tipsEnabled;
  body["service_charge_pct"] = f.servicePct;
  body["manager_max_discount_pct"] = f.managerMaxDiscountPct;
  // Both write-off limits stay in minor units: one shown as 25.00 in the form is sent as 2500.
  body["max_writeoff"] = f.maxWriteoff;
  body["auto_writeoff_up_to"] = f.autoWriteoffUpTo;
  body["reasons"] = std::move(reasons);
  return body;
}
