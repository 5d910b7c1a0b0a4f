#pragma once

#include "table_service_access.h"

// Creating, changing and deleting the menu's categories and products. Every write needs
// "menu.manage" and announces "catalog.changed" to the whole company.
class MenuItemsModule : public ServerModule {
 public:
  explicit MenuItemsModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

 private:
  HttpReply createProduct(const RouteContext &context);
  HttpReply updateProduct(const RouteContext &context);
  HttpReply deleteProduct(const RouteContext &context);
  HttpReply createCategory(const RouteContext &context);
  HttpReply updateCategory(const RouteContext &context);
  HttpReply deleteCategory(const RouteContext &context);
  std::optional<HttpReply> resolveManager(const RouteContext &context, Caller *caller);

  TableServiceAccess &m_access;
};
