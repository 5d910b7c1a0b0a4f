#pragma once

#include "models/bill_settings.h"
#include "models/business_settings.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class GlassButton;
class GlassTextField;
class KitLabel;
class PageScaffold;
class StateScope;
class QVBoxLayout;

// The company's business settings in three cards: payment methods with split payment, the bill
// rules with their reasons, and (for the owner) the delegation to managers. Every save goes
// through the shared settings holder; nothing here is stored.
class BusinessSettingsScreen : public QWidget {
  Q_OBJECT
 public:
  explicit BusinessSettingsScreen(StateScope &scope, QWidget *parent = nullptr);
  ~BusinessSettingsScreen() override;

  PageScaffold *scaffold() const { return m_scaffold; }
  bool isBusy() const { return m_busy; }
  // The rules as edited; none until the card is seeded.
  const std::optional<BillSettings> &pendingRules() const { return m_pendingRules; }

 private:
  struct Fields {
    GlassTextField *servicePct = nullptr;
    GlassTextField *maxDiscountPct = nullptr;
    GlassTextField *maxWriteoff = nullptr;
    GlassTextField *autoWriteoff = nullptr;
    GlassTextField *newReason = nullptr;
  };

  void rebuild();
  QWidget *buildPaymentsCard();
  QWidget *buildRulesCard();
  QWidget *buildDelegationCard();
  // Brings every control in line with the state; seeds the rules card when it is due.
  void refresh();
  void refreshReasons();
  QWidget *makeReasonChip(const QString &reason);

  BusinessSettings shownSettings() const;
  QList<QString> methods() const;
  bool split() const;
  bool touched() const;
  bool isOwner() const;

  void seedBillRulesForm(const BusinessSettings &settings);
  void toggleMethod(const QString &method, bool on);
  void setRuleFlag(const char *rule, bool on);
  void addReason();
  void removeReason(const QString &reason);
  static QCoro::Task<> savePaymentsFromForm(QPointer<BusinessSettingsScreen> self);
  static QCoro::Task<> saveBillRulesFromForm(QPointer<BusinessSettingsScreen> self);
  static QCoro::Task<> toggleManagerDelegation(QPointer<BusinessSettingsScreen> self, bool on);

  StateScope &m_scope;
  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  Fields m_fields;
  KitLabel *m_oneMethod = nullptr;
  GlassButton *m_savePayments = nullptr;
  GlassButton *m_saveRules = nullptr;
  QWidget *m_reasons = nullptr;
  QList<QString> m_reasonsShown;
  QHash<QString, QWidget *> m_reasonChips;  // by reason

  std::optional<QList<QString>> m_pendingMethods;
  std::optional<bool> m_pendingSplit;
  bool m_busy = false;
  std::optional<BillSettings> m_pendingRules;
  // Seeded from the defaults while the settings were loading: seed once more when they arrive.
  bool m_seededWhileLoading = false;
};
