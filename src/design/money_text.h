#pragma once

#include "design/app_theme.h"
#include "design/kit_widget.h"

#include <optional>

// An amount of minor units in the money locale and currency of its context, with figures of
// equal width. Reformats by itself when the context's locale or currency changes.
class MoneyText : public KitWidget {
  Q_OBJECT
 public:
  explicit MoneyText(qint64 amount, QWidget *parent = nullptr);

  void setAmount(qint64 amount);
  qint64 amount() const { return m_amount; }
  // A type-scale role and colour other than body medium in `text`.
  void setTextStyle(TextRole role, std::optional<QColor> colour = std::nullopt);
  void setAlignment(Qt::Alignment alignment);
  // Shrinks the font to the width instead of running past it.
  void setScaleToFit(bool scale);
  QString text() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  KitAccessibleTraits accessibleTraits() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void kitChanged() override;

 private:
  qint64 m_amount;
  TextRole m_role = TextRole::bodyMedium;
  std::optional<QColor> m_colour;
  Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool m_scaleToFit = false;
};

// An amount in the money locale and currency in force for `widget`; `currency` overrides it
// (reports carry their own).
QString formatMoney(const QWidget *widget, qint64 minorUnits, const QString &currency = {});
// The same with a context already found (a kit widget's followed one).
QString formatMoney(KitContext &kit, qint64 minorUnits, const QString &currency = {});
