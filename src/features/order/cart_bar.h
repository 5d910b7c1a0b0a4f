#pragma once

#include "design/kit_widget.h"

class Pressable;
class SendOrderButton;
class Translations;

// The cart of a compact window: a frosted pill floating over the page with the count and the
// total (tapping it opens the review) and the send button.
class CartBar : public KitWidget {
  Q_OBJECT
 public:
  explicit CartBar(const Translations &translations, QWidget *parent = nullptr);

  void setCart(qint64 count, qint64 total, bool canSend);
  qint64 count() const { return m_count; }
  qint64 total() const { return m_total; }
  Pressable *summary() const { return m_summary; }
  SendOrderButton *sendButton() const { return m_send; }
  QSize sizeHint() const override;

 signals:
  void openRequested();
  void sendRequested();

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  const Translations &m_translations;
  qint64 m_count = 0;
  qint64 m_total = 0;
  Pressable *m_summary;
  SendOrderButton *m_send;
};
