#include "business_settings_module.h"

#include "table_service_json.h"

void BusinessSettingsModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/settings/business"), RouteTable::Access::SignedIn,
             [this](const RouteContext &context) {
               Caller caller;
               if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
               return HttpReply::json(table_service_json::settings(caller.data->rules));
             });
}
