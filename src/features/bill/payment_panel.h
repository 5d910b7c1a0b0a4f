#pragma once

#include "design/kit_widget.h"
#include "features/bill/bill_rights.h"
#include "features/bill/close_rules.h"
#include "models/adjust_reason.h"
#include "models/bill.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class BillNotifier;
class BusinessSettingsNotifier;
class GlassButton;
class GlassSurface;
class GlassTextField;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SegmentedControl;
class StateScope;
class Translations;
template <class T>
class ValueNotifier;

// Where an open bill is paid and closed: what is due and how it came about, the adjustments,
// one method or a split, what was received, short and over payments, the on-account customer.
class PaymentPanel : public KitWidget {
  Q_OBJECT
 public:
  PaymentPanel(StateScope &scope, QString tableId, QWidget *parent = nullptr);
  ~PaymentPanel() override;

  void setBill(const Bill &bill);
  void setRights(const BillRights &rights);
  // Stacked layout: `list` scrolls above the panel and the close button moves to a bottom
  // bar. None: the side layout, the close button at the panel's end.
  void setItemList(QWidget *list);

  const QString &selectedMethod() const { return m_selectedMethod; }
  const QList<Payment> &splitLines() const { return m_splitLines; }
  const std::optional<AdjustReason> &shortReason() const { return m_shortReason; }
  const std::optional<QString> &overpayChoice() const { return m_overpayChoice; }
  bool isBusy() const { return m_busy; }
  // The draft the panel would judge now.
  PaymentDraft draft() const;

 signals:
  // The bill was closed; the screen leaves.
  void billClosed();

 protected:
  void kitChanged() override;

 private:
  BusinessSettings settings() const;
  void refresh();
  void buildSummary(QVBoxLayout *into);
  void buildSplitEditor(QVBoxLayout *into, qint64 remaining);
  void buildDifference(QVBoxLayout *into, qint64 difference, CloseNeed need);
  void addSplitLine();
  void toast(const QString &message, bool error);
  QCoro::Task<> closeBill();
  QCoro::Task<> acceptShortPayment();
  QCoro::Task<> discountBill();
  QCoro::Task<> removeAdjustment(QString adjustmentId);
  QCoro::Task<> toggleServiceCharge(bool waived);

  StateScope &m_scope;
  QString m_tableId;
  const Translations &m_translations;
  BillNotifier &m_bills;
  BusinessSettingsNotifier &m_settings;
  std::shared_ptr<ValueNotifier<bool>> m_splitFlag;
  Bill m_bill;
  BillRights m_rights;

  QString m_selectedMethod = QStringLiteral("cash");
  QString m_splitMethod = QStringLiteral("cash");
  QList<Payment> m_splitLines;
  std::optional<QString> m_splitError;
  std::optional<AdjustReason> m_shortReason;
  std::optional<QString> m_overpayChoice;
  qint64 m_lastDiff = 0;
  bool m_busy = false;

  QScrollArea *m_scroll;
  QVBoxLayout *m_listSlot;
  GlassSurface *m_surface;
  QVBoxLayout *m_summary;
  QVBoxLayout *m_methods;
  QList<QString> m_shownOptions;
  QVBoxLayout *m_splitEditor;
  QWidget *m_splitEntry;
  GlassTextField *m_splitAmount;
  QLabel *m_splitErrorLabel;
  QWidget *m_receivedBlock;
  GlassTextField *m_received;
  QVBoxLayout *m_difference;
  QWidget *m_customerBlock;
  GlassTextField *m_customerName;
  GlassTextField *m_customerPhone;
  GlassTextField *m_customerNote;
  QWidget *m_closeSideBlock;
  GlassButton *m_closeSide;
  QWidget *m_bottomBar;
  GlassButton *m_closeBar;
};
