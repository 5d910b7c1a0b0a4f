/*
 * Sends the receivables requests and turns their JSON answers into typed results. A call first
 * starts a request on the API client, then passes the pending task to a reader coroutine that
 * awaits and parses it. runGuarded wraps that reader, so waiting and parsing both happen under the
 * same guard.
 */
#include "features/receivables/receivables_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/api/url_encoding.h"
#include "core/state/state_scope.h"
#include "models/json_reader.h"

namespace {

// The list sits under "items" in the answer object, which is why the request asks for
// AnswerShape::object.
QCoro::Task<QList<Receivable>> readReceivables(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return JsonReader(answer, "Receivables").recordList<Receivable>("items");
}

QCoro::Task<Receivable> readReceivable(QCoro::Task<Json> call) {
  co_return Receivable::fromJson(co_await std::move(call));
}

// Built outside the coroutines: GCC 12 miscompiles braced literals inside them.
QueryParams statusQuery(const QString &status) {
  return {{QStringLiteral("status"), status}};
}

}  // namespace

ReceivablesRepository::ReceivablesRepository(StateScope &scope) : m_api(scope.read<ApiClient>()) {}

Json ReceivablesRepository::collectBody(qint64 amount, const QString &method) {
  Json body = Json::object();
  body["method"] = method.toStdString();
  body["amount"] = amount;
  return body;
}

// The parameters are taken by value because a coroutine keeps its own copies of them; a reference
// could dangle once the caller has moved on.
QCoro::Task<Result<QList<Receivable>>> ReceivablesRepository::fetchReceivables(QString branchId,
                                                                               QString status) {
  co_return co_await runGuarded(readReceivables(
      m_api.get(QString::fromLatin1("/branches/%1/receivables").arg(pathSegment(branchId)),
                statusQuery(status), AnswerShape::object)));
}

QCoro::Task<Result<Receivable>> ReceivablesRepository::collectReceivable(QString receivableId,
                                                                         qint64 amount,
                                                                         QString method) {
  // A single receivable is the whole answer here, with no "items" wrapper to unpack.
  co_return co_await runGuarded(readReceivable(
      m_api.post(QString::fromLatin1("/receivables/%1/collect").arg(pathSegment(receivableId)),
                 collectBody(amount, method))));
}
