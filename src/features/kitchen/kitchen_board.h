#pragma once

#include "features/kitchen/kitchen_ticket.h"
#include "features/kitchen/kitchen_ticket_card.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class Translations;

// The tickets as cards in columns 332 wide at least: ticket i goes to column i modulo the
// column count, each column stacks its cards 12 apart.
class KitchenBoard : public QWidget {
  Q_OBJECT
 public:
  KitchenBoard(const Translations &translations, KitchenTicketCard::Move move,
               QWidget *parent = nullptr);

  // Shows these tickets; the cards are made again on the next turn of the event loop, so a
  // card whose button caused the change is not deleted under its own click.
  void setTickets(QList<KitchenTicket> tickets, QDateTime now, bool showStation);

  static int columnsFor(int width);
  int columnCount() const { return columnsFor(width()); }
  QList<KitchenTicketCard *> cards() const { return m_cards; }
  // Makes pending cards now (the first show).
  void flush();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void rebuild();
  // Places the cards for `width` and gives the height they take.
  int place(int width, bool apply) const;

  const Translations &m_translations;
  KitchenTicketCard::Move m_move;
  QList<KitchenTicket> m_tickets;
  QDateTime m_now;
  bool m_showStation = true;
  bool m_pending = false;
  QList<KitchenTicketCard *> m_cards;
};
