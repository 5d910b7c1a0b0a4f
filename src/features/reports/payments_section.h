#pragma once

#include "design/glass_surface.h"
#include "models/daily_report.h"

#include <QList>

class Translations;

// One payment method of the revenue card.
struct PaymentMethodItem {
  QString method;
  QString label;
  qint64 amount = 0;
  QColor colour;
  bool alwaysListed = false;
};

// The methods in the card's order: cash and card always, then meal voucher, on account and
// every other method.
QList<PaymentMethodItem> paymentMethodItems(const Translations &translations,
                                            const DailyReport &report, const QColor &seed);

// The revenue split by method: one part per method with an amount, each as wide as its share.
class PaymentMethodBar : public KitWidget {
  Q_OBJECT
 public:
  explicit PaymentMethodBar(QList<PaymentMethodItem> items, QWidget *parent = nullptr);
  // The parts' widths at `width`, in the order of the items (0 for those without an amount).
  QList<double> partWidths(double width) const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QList<PaymentMethodItem> m_items;
};

// The revenue card: the period's revenue, its change from the previous period, the split by
// payment method with its legend, and the open receivables.
class PaymentsSection : public GlassSurface {
  Q_OBJECT
 public:
  PaymentsSection(const Translations &translations, const DailyReport &report,
                  QWidget *parent = nullptr);
  PaymentMethodBar *methodBar() const { return m_bar; }
  // The legend's entries as shown ("Cash  ₺10,00"), in order.
  const QStringList &legend() const { return m_legend; }
  // The comparison line, empty when there is none.
  const QString &comparison() const { return m_comparison; }

 protected:
  void kitChanged() override;

 private:
  PaymentMethodBar *m_bar = nullptr;
  QStringList m_legend;
  QString m_comparison;
};
