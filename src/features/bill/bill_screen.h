/*
 * Declares a bill page whose body takes one of five states. References to the scope, translations
 * and most notifiers are stored, not owned, so those objects must outlive the widget. Actions on a
 * line are coroutines that can suspend while the page goes on handling events.
 */
#pragma once

#include "core/navigation/route_args.h"
#include "design/kit_widget.h"
#include "features/bill/bill_rights.h"
#include "models/bill.h"
#include "models/bill_item.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class BillNotifier;
class BusinessSettingsNotifier;
class ClockNotifier;
class CurrentUserNotifier;
class GlassBackButton;
class GlassButton;
class LastClosedBillNotifier;
class PaymentPanel;
class QHBoxLayout;
class QLabel;
class ThemedLabel;
class QVBoxLayout;
class StateScope;
class Translations;
// Declared without its enumerators, which is enough for the std::optional member below because a
// scoped enum has int as its underlying type.
enum class WindowClass;

// The page of a table's bill: its lines and the payment panel while it is open, else the
// bill last closed on it with the way to reopen it.
class BillScreen : public KitWidget {
  Q_OBJECT
 public:
  BillScreen(StateScope &scope, BillRouteArgs args, QWidget *parent = nullptr);
  ~BillScreen() override;

  PaymentPanel *paymentPanel() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  enum class Body { loading, error, open, closed, none };
  void refresh();
  void refreshHeader(const std::optional<Bill> &headerBill);
  void showBody(Body body, const std::optional<Bill> &bill);
  QWidget *itemList(const Bill &bill, const BillRights &rights);
  void goBack();
  void openOrderFromBill();
  void returnToFirstRoute();
  // The item is taken by value so that the coroutine frame keeps its own copy; a reference could
  // dangle once the task suspends.
  QCoro::Task<> adjustItem(BillItem item);
  QCoro::Task<> cancelItem(BillItem item);
  QCoro::Task<> serveBillLine(BillItem item);
  QCoro::Task<bool> reopenFromBill(QString sessionId, QString reason);
  void toast(const QString &message, bool error);

  StateScope &m_scope;
  BillRouteArgs m_args;
  const Translations &m_translations;
  BillNotifier &m_bill;
  std::shared_ptr<LastClosedBillNotifier> m_lastClosed;
  CurrentUserNotifier &m_user;
  BusinessSettingsNotifier &m_settings;
  ClockNotifier &m_clock;
  BillRights m_rights;

  GlassBackButton *m_back;
  GlassButton *m_addOrder;
  ThemedLabel *m_title;
  QHBoxLayout *m_info;
  QVBoxLayout *m_body;
  Body m_shown = Body::loading;
  std::optional<WindowClass> m_shownClass;
  // QPointer turns null when the widget or layout is deleted, so test it before each use.
  QPointer<PaymentPanel> m_panel;
  QPointer<QVBoxLayout> m_sideList;
  std::optional<Bill> m_closedBill;
  bool m_closedCanReopen = false;
  bool m_restyle = false;
};
