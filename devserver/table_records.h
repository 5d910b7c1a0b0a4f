#pragma once

#include "http_exchange.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

// The in-memory records of the table service: the venue, the catalogue, the business settings
// and the bills, per tenant. Amounts are integers in minor units.

struct TableRecord {
  QString id;
  QString branchId;
  QString name;
  QString area;
  QString qrCode;
  std::optional<int> capacity;
  bool active = true;
};

struct CategoryRecord {
  QString id;
  QString name;
  QString icon;
  QString station = QStringLiteral("kitchen");
  int sort = 0;
  bool active = true;
  Json translations = Json::object();
  QString imageUrl;  // empty: no picture
};

// A product's own terms at one branch.
struct BranchOffer {
  std::optional<qint64> priceOverride;
  bool available = true;
};

struct ProductRecord {
  QString id;
  QString categoryId;
  QString name;
  QString description;
  qint64 price = 0;
  bool active = true;
  QStringList allergens;
  QString station;  // empty: the category's station
  Json translations = Json::object();
  QString imageUrl;                    // empty: no picture
  QHash<QString, BranchOffer> offers;  // by branch id
};

struct BillRules {
  bool discountsEnabled = true;
  bool compsEnabled = true;
  bool writeoffsEnabled = true;
  bool tipsEnabled = true;
  int servicePct = 0;
  int managerMaxDiscountPct = 100;
  qint64 maxWriteoff = 0;
  qint64 autoWriteoffUpTo = 0;
  QStringList reasons;
};

struct BusinessRules {
  QStringList enabledMethods;  // among cash, card, meal_voucher, on_account
  bool splitEnabled = true;
  QStringList managerDelegation;
  BillRules bills;
};

struct OrderLine {
  QString id;
  QString orderId;
  QString productId;
  QString productName;
  QString categoryName;
  QString station;
  qint64 unitPrice = 0;
  int quantity = 0;
  QString note;
  QString waiterId;
  QDateTime createdAt;
  bool cancelled = false;
  QString cancelReason;
  QString prepStatus = QStringLiteral("queued");
  QDateTime servedAt;
};

struct OrderRecord {
  QString id;
  QString waiterId;
  QDateTime createdAt;
};

struct AdjustmentRecord {
  QString id;
  QString kind;       // "discount", "comp" or "writeoff"
  QString itemId;     // empty: the whole bill
  QString valueType;  // "percent" or "amount"; empty for comps and write-offs
  qint64 value = 0;
  qint64 fixedAmount = 0;  // write-offs only; the others follow the bill
  QString reason;
  QString note;
  QString staffId;
};

struct CustomerRecord {
  QString name;
  QString phone;
  QString note;
};

struct PaymentRecord {
  QString id;
  QString method;
  qint64 amount = 0;
  QString reversalOf;
  std::optional<CustomerRecord> customer;
  QDateTime at;
};

struct TableSession {
  QString id;
  QString branchId;
  QString tableId;
  QString tableName;
  QString area;
  QString status = QStringLiteral("open");  // "open", "closed" or "void"
  QDateTime openedAt;
  QString openedBy;
  QDateTime closedAt;
  QString closedBy;
  std::vector<OrderRecord> orders;
  std::vector<OrderLine> lines;
  std::vector<AdjustmentRecord> adjustments;
  std::vector<PaymentRecord> payments;
  int servicePct = 0;
  bool serviceWaived = false;
  qint64 writeoff = 0;
  qint64 tip = 0;
  qint64 change = 0;
  int reopenCount = 0;
};

struct CollectionRecord {
  QString method;
  qint64 amount = 0;
  QDateTime at;
};

struct ReceivableRecord {
  QString id;
  QString branchId;
  QString sessionId;
  QString paymentId;
  CustomerRecord customer;
  QString tableName;
  qint64 amount = 0;
  std::vector<CollectionRecord> collections;
  QString status = QStringLiteral("open");  // "open", "settled" or "cancelled" (bill reopened)
  QDateTime createdAt;
  QDateTime settledAt;

  qint64 outstanding() const;
};

// The answer remembered for an order key, with whom and where the key was first used.
struct PlacedOrderRecord {
  QString orderId;
  QString sessionId;
  int status = 201;
  QString userId;
  QString tableId;
};

// Everything the table service holds for one tenant.
struct TenantTables {
  std::vector<TableRecord> tables;
  std::vector<CategoryRecord> categories;
  std::vector<ProductRecord> products;
  BusinessRules rules;
  QHash<QString, QString> branchAddresses;
  std::vector<TableSession> sessions;
  std::vector<ReceivableRecord> receivables;
  QHash<QString, PlacedOrderRecord> placedOrders;  // by idempotency key
  qint64 nextId = 1;

  QString newId(const char *prefix) { return QStringLiteral("%1-%2").arg(prefix).arg(nextId++); }
  TableRecord *table(const QString &id);
  const ProductRecord *product(const QString &id) const;
  const CategoryRecord *category(const QString &id) const;
  TableSession *session(const QString &id);
  TableSession *openSessionOf(const QString &tableId);
  // The session holding the order line, and the line.
  TableSession *sessionOfLine(const QString &lineId, OrderLine **line = nullptr);
  TableSession *sessionOfAdjustment(const QString &adjustmentId);
  ReceivableRecord *receivable(const QString &id);
};
