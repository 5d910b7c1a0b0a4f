#pragma once

#include "design/pressable.h"

// The round accent button of the cart bar: "send" with an up arrow. Without a send action it
// is disabled.
class SendOrderButton : public Pressable {
  Q_OBJECT
 public:
  SendOrderButton(const QString &label, const QString &semanticLabel, QWidget *parent = nullptr);

  void setSendEnabled(bool enabled) { setTapEnabled(enabled); }
  QSize sizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;

 private:
  QString m_label;
};
