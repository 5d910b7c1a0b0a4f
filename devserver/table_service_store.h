#pragma once

#include "server_module.h"
#include "table_records.h"
#include "tenant_store.h"

#include <QHash>

// The table service's state of every tenant, seeded from the keys "tables", "categories",
// "products" and "business_settings" of each tenant's seed entry (and "address" of its branches).
class TableServiceStore : public ServerModule {
 public:
  explicit TableServiceStore(TenantStore &tenants) : m_tenants(tenants) {}

  void addRoutes(RouteTable &) override {}
  void reset() override;

  // The tenant's state; made empty for a tenant the seed gives nothing.
  TenantTables &of(const QString &tenantId) { return m_data[tenantId]; }
  TenantStore &tenants() { return m_tenants; }

  // Reads one tenant's seed entry; throws std::runtime_error naming what is wrong.
  static TenantTables fromSeed(const Json &entry);
  static BusinessRules rulesFrom(const Json &settings);

 private:
  TenantStore &m_tenants;
  QHash<QString, TenantTables> m_data;
};
