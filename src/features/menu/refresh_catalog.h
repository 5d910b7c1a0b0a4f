#pragma once

#include "core/api/app_error.h"

#include <optional>

#include <QCoro/QCoroTask>

class StateScope;

// The reloads a menu write ends with; each task completes once its list has been reloaded
// and tells its failure, if any.
struct CatalogReload {
  QCoro::Task<std::optional<AppError>> categories;
  // The selected branch's products; done at once without a branch.
  QCoro::Task<std::optional<AppError>> products;
};

// Reloads every category list, the administration record and the selected branch's
// products.
CatalogReload refreshCatalog(StateScope &scope);
