#pragma once

#include <QWidget>

class CartLinesList;
class CartNotifier;
class GlassButton;
class MoneyText;
class Translations;

// The review of a compact window's cart before it is sent: the lines, the total and the one
// button that sends.
class CartReviewSheet : public QWidget {
  Q_OBJECT
 public:
  CartReviewSheet(CartNotifier &cart, const Translations &translations, QWidget *parent = nullptr);

  GlassButton *sendButton() const { return m_send; }
  CartLinesList *lines() const { return m_lines; }

 signals:
  void sendRequested();

 private:
  void sync();

  CartNotifier &m_cart;
  CartLinesList *m_lines;
  MoneyText *m_total;
  GlassButton *m_send;
};
