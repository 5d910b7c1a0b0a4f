#pragma once

#include "design/glass_surface.h"

class CartLinesList;
class CartNotifier;
class GlassButton;
class MoneyText;
class PillBadge;
class QLabel;
class QScrollArea;
class Translations;

// The cart beside the menu on medium and expanded windows: the lines, the total and the send
// button, which sends at once (no review).
class CartPanel : public GlassSurface {
  Q_OBJECT
 public:
  CartPanel(CartNotifier &cart, const Translations &translations, QWidget *parent = nullptr);

  GlassButton *sendButton() const { return m_send; }
  CartLinesList *lines() const { return m_lines; }
  QLabel *hint() const { return m_hint; }
  PillBadge *countBadge() const { return m_badge; }
  MoneyText *totalText() const { return m_total; }

 signals:
  void sendRequested();

 private:
  void sync();

  CartNotifier &m_cart;
  const Translations &m_translations;
  PillBadge *m_badge;
  QScrollArea *m_scroll;
  CartLinesList *m_lines;
  QLabel *m_hint;
  MoneyText *m_total;
  GlassButton *m_send;
};
