#pragma once

#include "table_service_access.h"

// The categories and the products, the latter with a branch's price and availability.
class CatalogModule : public ServerModule {
 public:
  explicit CatalogModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply listCategories(const RouteContext &context);
  HttpReply listProducts(const RouteContext &context);

  TableServiceAccess &m_access;
};
