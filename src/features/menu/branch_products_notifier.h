#pragma once

#include "core/state/async_notifier.h"
#include "models/product.h"

#include <QList>
#include <QString>

class CatalogRepository;
class RealtimeClient;

// The products of one branch with that branch's prices and availability.
class BranchProductsNotifier : public AsyncNotifier<QList<Product>> {
 public:
  BranchProductsNotifier(QString branchId, CatalogRepository &repository, RealtimeClient &realtime);

  const QString &branchId() const { return m_branchId; }

 protected:
  QCoro::Task<Result<QList<Product>>> fetch() override;

 private:
  QString m_branchId;
  CatalogRepository &m_repository;
};
