#pragma once

#include "json.h"

#include <QList>
#include <QString>
#include <utility>

// The bill rules of the company. Compared by every field; the four switches do not enter
// the hash.
class BillSettings {
 public:
  struct Fields {
    bool discountsEnabled = false;
    bool compsEnabled = false;
    bool writeoffsEnabled = false;
    bool tipsEnabled = false;
    qint64 servicePct = 0;
    qint64 managerMaxDiscountPct = 0;
    qint64 maxWriteoff = 0;
    qint64 autoWriteoffUpTo = 0;
    QList<QString> reasons;
  };

  BillSettings() = default;
  explicit BillSettings(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid BillSettings.
  static BillSettings fromJson(const Json &json);

  bool discountsEnabled() const { return m_fields.discountsEnabled; }
  bool compsEnabled() const { return m_fields.compsEnabled; }
  bool writeoffsEnabled() const { return m_fields.writeoffsEnabled; }
  bool tipsEnabled() const { return m_fields.tipsEnabled; }
  qint64 servicePct() const { return m_fields.servicePct; }
  qint64 managerMaxDiscountPct() const { return m_fields.managerMaxDiscountPct; }
  qint64 maxWriteoff() const { return m_fields.maxWriteoff; }
  qint64 autoWriteoffUpTo() const { return m_fields.autoWriteoffUpTo; }
  const QList<QString> &reasons() const { return m_fields.reasons; }

  // All switches on, no service charge, managers may discount up to 100 %, no write-off
  // limits, the default reasons.
  static const BillSettings &defaults();
  // The reasons offered when the company has set none; data, shown untranslated.
  static const QList<QString> &defaultBillReasons();

  friend bool operator==(const BillSettings &a, const BillSettings &b);

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

size_t qHash(const BillSettings &settings, size_t seed = 0);
