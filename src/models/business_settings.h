#pragma once

#include "bill_settings.h"
#include "json.h"

#include <QList>
#include <QString>
#include <utility>

// The company's settings that the bill obeys: payment methods, split payment, what managers
// may edit, and the bill rules.
class BusinessSettings {
 public:
  struct Fields {
    QList<QString> paymentMethods;
    bool splitEnabled = false;
    QList<QString> managerDelegation;
    BillSettings bills;
  };

  BusinessSettings() = default;
  explicit BusinessSettings(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid BusinessSettings.
  static BusinessSettings fromJson(const Json &json);

  const QList<QString> &paymentMethods() const { return m_fields.paymentMethods; }
  bool splitEnabled() const { return m_fields.splitEnabled; }
  const QList<QString> &managerDelegation() const { return m_fields.managerDelegation; }
  const BillSettings &bills() const { return m_fields.bills; }

  // Cash and card, split payment on, nothing delegated, the default bill rules. The value in
  // force until the settings are loaded, and after a failed load.
  static const BusinessSettings &defaults();
  // The payment method codes the client knows, in the order it offers them.
  static const QList<QString> &paymentMethodOrder();

  friend bool operator==(const BusinessSettings &a, const BusinessSettings &b);

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

size_t qHash(const BusinessSettings &settings, size_t seed = 0);
