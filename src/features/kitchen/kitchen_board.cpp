#include "features/kitchen/kitchen_board.h"

#include <QEvent>
#include <QHash>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kBoardGap = 12;
constexpr int kColumnWidth = 332;
constexpr int kMaxColumns = 12;
}  // namespace

KitchenBoard::KitchenBoard(const Translations &translations, KitchenTicketCard::Move move,
                           QWidget *parent)
    : QWidget(parent), m_translations(translations), m_move(std::move(move)) {
  setObjectName(QStringLiteral("kitchenBoard"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int KitchenBoard::columnsFor(int width) {
  return std::clamp((width + kBoardGap) / kColumnWidth, 1, kMaxColumns);
}

void KitchenBoard::setTickets(QList<KitchenTicket> tickets, QDateTime now, bool showStation) {
  m_tickets = std::move(tickets);
  m_now = std::move(now);
  m_showStation = showStation;
  if (m_pending) return;
  m_pending = true;
  QTimer::singleShot(0, this, [this] { flush(); });
}

void KitchenBoard::flush() {
  if (!m_pending) return;
  m_pending = false;
  rebuild();
}

void KitchenBoard::rebuild() {
  // A card that would look the same stays, so a reload or a clock tick keeps a press in
  // progress. Runs from the event loop, never inside a card's own click, so cards can go at once.
  QHash<QString, KitchenTicketCard *> held;
  for (KitchenTicketCard *card : std::as_const(m_cards))
    held.insert(card->ticket().orderId(), card);
  m_cards.clear();
  for (const KitchenTicket &ticket : std::as_const(m_tickets)) {
    KitchenTicketCard *card = held.take(ticket.orderId());
    if (card && !card->shows(ticket, m_now, m_showStation)) {
      delete card;
      card = nullptr;
    }
    if (!card) {
      card = new KitchenTicketCard(ticket, m_now, m_showStation, m_translations, m_move, this);
      card->show();
    }
    m_cards.append(card);
  }
  qDeleteAll(held);
  setMinimumHeight(place(width(), true));
}

int KitchenBoard::place(int width, bool apply) const {
  const int columns = columnsFor(width);
  const int columnWidth = std::max(1, (width - kBoardGap * (columns - 1)) / columns);
  QList<int> heights(columns, 0);
  for (qsizetype i = 0; i < m_cards.size(); ++i) {
    KitchenTicketCard *card = m_cards[i];
    const int column = int(i % columns);
    const int height =
        card->hasHeightForWidth() ? card->heightForWidth(columnWidth) : card->sizeHint().height();
    if (apply) {
      // Columns fill from the reading start: the first ticket is at the right in Arabic.
      const int x = column * (columnWidth + kBoardGap);
      card->setGeometry(isRightToLeft() ? width - x - columnWidth : x, heights[column], columnWidth,
                        height);
    }
    heights[column] += height + kBoardGap;
  }
  return *std::max_element(heights.cbegin(), heights.cend());
}

void KitchenBoard::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LayoutDirectionChange) place(width(), true);
  QWidget::changeEvent(event);
}

int KitchenBoard::heightForWidth(int width) const {
  return place(width, false);
}

QSize KitchenBoard::sizeHint() const {
  return {kColumnWidth, heightForWidth(std::max(width(), kColumnWidth))};
}

void KitchenBoard::resizeEvent(QResizeEvent *) {
  // The scroll view sizes its content from the minimum height, so keep it at what is needed.
  const int needed = place(width(), true);
  if (needed != minimumHeight()) setMinimumHeight(needed);
}
