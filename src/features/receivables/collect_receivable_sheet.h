#pragma once

#include "core/api/result.h"
#include "design/kit_widget.h"
#include "features/receivables/receivable.h"

#include <QPointer>

#include <QCoro/QCoroTask>

class GlassButton;
class GlassTextField;
class ModalSurface;
class QLabel;
class ReceivablesFamily;
class ReceivablesRepository;
class SegmentedControl;
class StateScope;
class Translations;

// The content of the sheet that records a collection: what is owed, the method, the amount
// (prefilled with all of it) and the button. Keeps its input until the sheet closes.
class CollectReceivableSheet : public KitWidget {
  Q_OBJECT
 public:
  CollectReceivableSheet(StateScope &scope, ModalSurface &surface, Receivable receivable,
                         QWidget *parent = nullptr);

  // Minor units the amount text stands for; 0 when it reads as no amount.
  static qint64 amountOf(const QString &text);
  // The prefill: the outstanding amount with two decimals and a point (1250 gives "12.50").
  static QString amountText(qint64 minorUnits);

  qint64 amount() const;
  bool amountValid() const;
  bool isBusy() const { return m_busy; }
  const QString &method() const { return m_method; }

  GlassTextField *amountField() const { return m_field; }
  SegmentedControl *methodControl() const { return m_methods; }
  QLabel *ruleLabel() const { return m_rule; }
  GlassButton *collectButton() const { return m_button; }

 protected:
  void kitChanged() override;

 private:
  friend QCoro::Task<> runCollection(QPointer<CollectReceivableSheet> sheet,
                                     ReceivablesRepository &repository, QString id, qint64 amount,
                                     QString method);
  void refresh();
  void submit();
  void finish(const Result<Receivable> &result);

  Receivable m_receivable;
  ReceivablesRepository &m_repository;
  ReceivablesFamily &m_family;
  const Translations &m_translations;
  QPointer<ModalSurface> m_surface;
  QString m_method = QStringLiteral("cash");
  bool m_busy = false;
  QLabel *m_owed;
  SegmentedControl *m_methods;
  GlassTextField *m_field;
  QWidget *m_ruleBox;
  QLabel *m_rule;
  GlassButton *m_button;
};

// collectReceivableDialog: opens the sheet for `receivable` over the window of `context`.
ModalSurface *openCollectReceivableSheet(StateScope &scope, QWidget *context,
                                         const Receivable &receivable);
