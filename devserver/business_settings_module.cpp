/*
 * Answers the company's business settings and replaces them one section at a time: payments, bill
 * rules and the delegation to managers. A handler first resolves the caller, through
 * resolveEditor() for payments and bills, then checks the body, and stores only once the last
 * check has passed, so a refused request changes nothing. The rules live in the tenant data the
 * caller points to, and changed() reads them back for the reply, so storing has to come before it.
 * A missing flag or list is refused, not taken as unchanged.
 */
#include "business_settings_module.h"

#include "table_service_json.h"

namespace {
// The order here is the order in which updatePayments() stores the enabled methods, whatever order
// the request used.
const QStringList kKnownMethods = {QStringLiteral("cash"), QStringLiteral("card"),
                                   QStringLiteral("meal_voucher"), QStringLiteral("on_account")};
// The refusal texts in updateBills() spell out 20 and 60, so they have to change together with
// these two limits.
constexpr int kReasonsMax = 20;
constexpr qsizetype kReasonLengthMax = 60;

HttpReply invalidSettings(const char *field, const QString &message) {
  return TableServiceAccess::invalid(QStringLiteral("invalid_settings"), message,
                                     {{"field", field}});
}

// A list of texts of the body, or none when it is not one.
std::optional<QStringList> textList(const Json &body, const char *key) {
  // A missing key and a value that is no list both give none. An empty list is still a list, so
  // callers test for emptiness themselves; updateDelegation() accepts one.
  const auto it = body.find(key);
  if (it == body.end() || !it->is_array()) return std::nullopt;
  QStringList list;
  for (const Json &item : *it) {
    // One item that is not text rejects the whole list: ["cash", 5] gives none, not a list with
    // "cash" alone.
    if (!item.is_string()) return std::nullopt;
    list << QString::fromStdString(item.get<std::string>());
  }
  return list;
}

std::optional<bool> flagOf(const Json &body, const char *key) {
  const auto it = body.find(key);
  // Only a JSON true or false counts, so 1 or "true" gives none, and callers can tell a missing
  // flag from a false one.
  if (it == body.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}
}  // namespace

void BusinessSettingsModule::addRoutes(RouteTable &routes) {
  const auto signedIn = RouteTable::Access::SignedIn;
  routes.add("GET", QStringLiteral("/settings/business"), signedIn,
             [this](const RouteContext &context) {
               Caller caller;
               if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
               return HttpReply::json(table_service_json::settings(caller.data->rules));
             });
  // The shapes name keys and kinds only; ranges, known values and the items of lists are checked
  // in the handlers.
  routes.add(
      "PUT", QStringLiteral("/settings/business/payments"), signedIn,
      [this](const RouteContext &c) { return updatePayments(c); },
      BodyShape{{"enabled_methods", JsonKind::List}, {"split_enabled", JsonKind::Flag}});
  routes.add(
      "PUT", QStringLiteral("/settings/business/bills"), signedIn,
      [this](const RouteContext &c) { return updateBills(c); },
      BodyShape{{"discounts_enabled", JsonKind::Flag},
                {"comps_enabled", JsonKind::Flag},
                {"writeoffs_enabled", JsonKind::Flag},
                {"tips_enabled", JsonKind::Flag},
                {"service_charge_pct", JsonKind::Number},
                {"manager_max_discount_pct", JsonKind::Number},
                {"max_writeoff", JsonKind::Number},
                {"auto_writeoff_up_to", JsonKind::Number},
                {"reasons", JsonKind::List}});
  routes.add(
      "PUT", QStringLiteral("/settings/business/delegation"), signedIn,
      [this](const RouteContext &c) { return updateDelegation(c); },
      BodyShape{{"manager", JsonKind::List}});
}

std::optional<HttpReply> BusinessSettingsModule::resolveEditor(const RouteContext &context,
                                                               Caller *caller) {
  // This has to come first, because it fills the caller that the checks below read.
  if (auto refusal = m_access.resolve(context, caller)) return refusal;
  // The delegation is a second way in, beside the permission: once "payments" is delegated, a
  // manager passes even when may() would say no. Other roles gain nothing from it.
  const bool delegated = caller->user->role == QLatin1String("manager") &&
                         caller->data->rules.managerDelegation.contains(QStringLiteral("payments"));
  if (!delegated && !caller->may(QStringLiteral("settings.payments")))
    return TableServiceAccess::forbidden(QStringLiteral("settings.payments"));
  return std::nullopt;
}

HttpReply BusinessSettingsModule::changed(const Caller &caller) {
  // The branch id stays empty because the settings belong to the whole company.
  m_access.emitEvent(caller, QStringLiteral("settings.changed"), QString(), Json::object());
  return HttpReply::json(table_service_json::settings(caller.data->rules));
}

HttpReply BusinessSettingsModule::updatePayments(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveEditor(context, &caller)) return *refusal;
  const Json body = context.request.jsonObject();
  const std::optional<QStringList> methods = textList(body, "enabled_methods");
  if (!methods || methods->isEmpty())
    return invalidSettings("enabled_methods", QStringLiteral("Name at least one payment method."));
  QStringList ordered;
  for (const QString &method : *methods)
    if (!kKnownMethods.contains(method))
      return invalidSettings("enabled_methods", QStringLiteral("Unknown method %1.").arg(method));
  // Walking the known methods instead of the request sorts the result and drops duplicates:
  // ["card", "cash", "card"] is stored as ["cash", "card"].
  for (const QString &known : kKnownMethods)
    if (methods->contains(known)) ordered << known;
  const std::optional<bool> split = flagOf(body, "split_enabled");
  if (!split) return invalidSettings("split_enabled", QStringLiteral("Say whether bills split."));
  caller.data->rules.enabledMethods = ordered;
  caller.data->rules.splitEnabled = *split;
  return changed(caller);
}

HttpReply BusinessSettingsModule::updateBills(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveEditor(context, &caller)) return *refusal;
  const Json body = context.request.jsonObject();
  // The checks below fill this copy field by field, so a bad percentage after four good flags
  // leaves the stored rules as they were. Starting from the stored rules also keeps any field that
  // the request does not set.
  BillRules rules = caller.data->rules.bills;
  const std::pair<const char *, bool *> flags[] = {{"discounts_enabled", &rules.discountsEnabled},
                                                   {"comps_enabled", &rules.compsEnabled},
                                                   {"writeoffs_enabled", &rules.writeoffsEnabled},
                                                   {"tips_enabled", &rules.tipsEnabled}};
  for (const auto &[key, target] : flags) {
    const std::optional<bool> value = flagOf(body, key);
    if (!value) return invalidSettings(key, QStringLiteral("A flag is true or false."));
    *target = *value;
  }
  for (const auto &[key, target] :
       {std::pair<const char *, int *>{"service_charge_pct", &rules.servicePct},
        {"manager_max_discount_pct", &rules.managerMaxDiscountPct}}) {
    const std::optional<qint64> value = wholeNumber(body, key);
    // The range is tested on the 64-bit value, before int() narrows it; the other way round,
    // 4294967297 would become 1 and pass.
    if (!value || *value < 0 || *value > 100)
      return invalidSettings(key, QStringLiteral("A percentage is a whole number, 0 to 100."));
    *target = int(*value);
  }
  for (const auto &[key, target] :
       {std::pair<const char *, qint64 *>{"max_writeoff", &rules.maxWriteoff},
        {"auto_writeoff_up_to", &rules.autoWriteoffUpTo}}) {
    const std::optional<qint64> value = wholeNumber(body, key);
    if (!value || *value < 0)
      return invalidSettings(
          key, QStringLiteral("An amount is a whole number of minor units, 0 or more."));
    *target = *value;
  }
  const std::optional<QStringList> reasons = textList(body, "reasons");
  if (!reasons || reasons->isEmpty() || reasons->size() > kReasonsMax)
    return invalidSettings("reasons", QStringLiteral("Give 1 to 20 reasons."));
  QStringList trimmed;
  for (const QString &reason : *reasons) {
    // Trimming comes before the length check, so outer spaces do not count and a reason of blanks
    // alone is refused. size() counts UTF-16 units, so most emoji count as two.
    const QString text = reason.trimmed();
    if (text.isEmpty() || text.size() > kReasonLengthMax)
      return invalidSettings("reasons", QStringLiteral("A reason has 1 to 60 characters."));
    trimmed << text;
  }
  rules.reasons = trimmed;
  // Nothing below can refuse the request any more, so the copy may now replace the stored rules.
  caller.data->rules.bills = rules;
  // Open bills are not settled yet: they take the new service charge, closed ones keep theirs.
  for (TableSession &session : caller.data->sessions)
    if (session.status == QLatin1String("open")) session.servicePct = rules.servicePct;
  return changed(caller);
}

HttpReply BusinessSettingsModule::updateDelegation(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  // resolveEditor() would be too wide here: a manager who holds the delegation could then change
  // the delegation itself.
  if (!caller.isOwner())
    return HttpReply::error(403, QStringLiteral("forbidden"),
                            QStringLiteral("Only the owner delegates."), {{"role", "owner"}});
  const Json body = context.request.jsonObject();
  const std::optional<QStringList> manager = textList(body, "manager");
  // The size test guards first(), which must not be called on an empty list. An empty list is
  // valid and withdraws the delegation, while ["payments", "payments"] is refused for its length.
  if (!manager || manager->size() > 1 ||
      (manager->size() == 1 && manager->first() != QLatin1String("payments")))
    return invalidSettings("manager",
                           QStringLiteral("Managers are given \"payments\" or nothing."));
  caller.data->rules.managerDelegation = *manager;
  return changed(caller);
}
