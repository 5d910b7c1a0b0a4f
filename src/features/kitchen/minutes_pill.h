#pragma once

#include "design/kit_widget.h"

#include <QColor>
#include <QString>

// The age of an order: a stadium of its age colour with a timer icon and the minutes.
class MinutesPill : public KitWidget {
  Q_OBJECT
 public:
  explicit MinutesPill(QWidget *parent = nullptr);

  void set(const QString &text, const QColor &colour);
  const QString &text() const { return m_text; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QFont textFont() const;

  QString m_text;
  QColor m_colour;
};
