/*
 * Signs the owner in, fills the server's audit log directly and reads back what the client asked
 * for. The writers and clearLog() work on the audit records; cursorsSent() and actorsSent() read
 * the separate request log, which clearLog() leaves alone.
 */
#include "activity_fixture.h"

#include "dev_server.h"

namespace activity_testing {

void ActivityFixture::SetUp() {
  TableServiceFixture::SetUp();
  signIn("owner@demo.example", "owner-demo-pass");
}

void ActivityFixture::clearLog() {
  server->audit().clear();
  server->audit().setClock({});
}

// Needs at least one actor, since the index is taken modulo their number: with two, entries 0, 2
// and 4 go to the first.
void ActivityFixture::writeEntries(int count, const QStringList &actors, bool oneMillisecond) {
  clearLog();
  if (oneMillisecond) server->audit().setClock([] { return qint64(1'765'000'000'123'000); });
  for (int i = 0; i < count; ++i) {
    AuditRecord record;
    record.action = QStringLiteral("table.updated");
    record.entityId = QStringLiteral("t-%1").arg(i);
    record.actorId = actors.value(i % actors.size());
    record.actorRole = QStringLiteral("manager");
    record.after = Json{{"name", QStringLiteral("Table %1").arg(i).toStdString()}};
    server->audit().record(QStringLiteral("t-demo"), record);
  }
  server->audit().setClock({});
}

// Adds to the log without clearing it. An empty actor, or a before or after that is not an object,
// such as the default null, leaves that field unset.
void ActivityFixture::writeEntryAt(const QDateTime &local, const QString &action,
                                   const QString &actor, const Json &before, const Json &after) {
  AuditRecord record;
  record.action = action;
  if (!actor.isEmpty()) record.actorId = actor;
  if (before.is_object()) record.before = before;
  if (after.is_object()) record.after = after;
  record.ip = QStringLiteral("10.0.0.7");
  // The audit log counts in microseconds, hence the factor of 1000.
  server->audit().recordAt(QStringLiteral("t-demo"), record, local.toMSecsSinceEpoch() * 1000);
}

// A request without the key still adds an empty string, so positions match the requests.
QStringList ActivityFixture::cursorsSent() {
  QStringList cursors;
  for (const RequestLog::Entry &entry : log().matching("GET", QStringLiteral("/audit-logs")))
    cursors << entry.query.queryItemValue(QStringLiteral("before"), QUrl::FullyDecoded);
  return cursors;
}

QStringList ActivityFixture::actorsSent() {
  QStringList actors;
  for (const RequestLog::Entry &entry : log().matching("GET", QStringLiteral("/audit-logs")))
    actors << entry.query.queryItemValue(QStringLiteral("actor_id"), QUrl::FullyDecoded);
  return actors;
}

}  // namespace activity_testing
