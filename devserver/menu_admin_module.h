#pragma once

#include "table_service_access.h"

// The menu's administration writes: the order of the categories and of each category's
// products, and a branch's own price and availability of a product. Every write needs
// "menu.manage" and announces "catalog.changed" ("product.availability_changed" for
// availability).
class MenuAdminModule : public ServerModule {
 public:
  explicit MenuAdminModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply reorderCategories(const RouteContext &context);
  HttpReply reorderProducts(const RouteContext &context);
  HttpReply setBranchOffer(const RouteContext &context);
  std::optional<HttpReply> resolveManager(const RouteContext &context, Caller *caller);
  void announceCatalogChange(const Caller &caller);

  TableServiceAccess &m_access;
};
