#pragma once

#include <QCoro/QCoroTask>

class StateScope;

// The reloads a menu write ends with; each task completes once its list has been reloaded
// (shown, or dropped as a failure).
struct CatalogReload {
  QCoro::Task<> categories;
  QCoro::Task<> products;  // the selected branch's products; done at once without a branch
};

// Reloads every category list, the administration record and the selected branch's
// products.
CatalogReload refreshCatalog(StateScope &scope);
