#pragma once

#include "dev_server_fixture.h"
#include "payment_line.h"

#include <QWebSocket>

#include <memory>

// The demo café through the wire: sign-ins of its staff and the usual steps of a table.
class TableServiceFixture : public DevServerFixture {
 protected:
  void SetUp() override;

  QByteArray owner, manager, waiter, kitchen;

  using Lines = std::vector<Json>;
  WireAnswer order(const QByteArray &bearer, const QString &tableId, const Lines &items,
                   const std::string &key);
  // Places an order on the table and gives the id of its bill; fails the test otherwise.
  std::string openBill(const QString &tableId, const Lines &items);
  WireAnswer bill(const std::string &sessionId);
  WireAnswer close(const QByteArray &bearer, const std::string &sessionId, const Json &body);

  static Json line(const char *productId, int quantity) {
    return {{"product_id", productId}, {"quantity", quantity}};
  }
  // The id of the bill's line of a product.
  static std::string lineOf(const Json &bill, const std::string &productId);
  TenantTables &demo() { return server.tables().of(QStringLiteral("t-demo")); }
  // Bills opened since the case began (the seed's archive of closed bills aside).
  std::size_t newSessions() { return demo().sessions.size() - seededSessions; }

  std::size_t seededSessions = 0;
  bool keepArchive = false;  // set before SetUp to keep the seed's closed bills
};

// A realtime socket of a user, collecting the events it receives.
class EventListener {
 public:
  EventListener(DevServer &server, WireClient &api, const QByteArray &bearer);
  // Every event received so far of the type, oldest first.
  std::vector<Json> events(const std::string &type) const;
  // Waits until an event of the type arrives; the last one of that type.
  Json waitFor(const std::string &type);

 private:
  QWebSocket m_socket;
  std::vector<Json> m_received;
};

// Demo prices of the products the tests use.
inline constexpr qint64 kLatte = 11000;
inline constexpr qint64 kBurger = 34500;
inline constexpr qint64 kBaklava = 16500;
