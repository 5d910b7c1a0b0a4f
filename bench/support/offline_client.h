#pragma once

#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/token_store.h"
#include "features/branches/branches_notifier.h"
#include "models/branch.h"

#include <QUuid>

#include <memory>

// A client that talks to nothing: the data comes in through the holders themselves.
namespace {

inline Branch benchBranch(const QString &id, const QString &name = QStringLiteral("Bench")) {
  Branch::Fields branch;
  branch.id = id;
  branch.name = name;
  return Branch(branch);
}

struct OfflineBenchClient {
  explicit OfflineBenchClient(const QList<Branch> &branches)
      : tokens(QStringLiteral("ZelpoBench-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    ApiClientOptions options;
    options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:9/v1"));
    scope.override<ApiClient>(std::make_unique<ApiClient>(tokens, options));
    scope.read<BranchesNotifier>().setData(branches);
  }
  TokenStore tokens;  // outlives the scope, whose client holds it
  StateScope scope;
};

}  // namespace
