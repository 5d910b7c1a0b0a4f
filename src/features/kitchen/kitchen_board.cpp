#include "features/kitchen/kitchen_board.h"

#include "design/kit_context.h"
#include "features/kitchen/kitchen_item_row.h"

#include <QEvent>
#include <QHash>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kBoardGap = 12;
constexpr int kColumnWidth = 332;
constexpr int kMaxColumns = 12;
// Lines a text may take in its card before the board gives the cards more width.
constexpr int kNameLines = 2;
constexpr int kNoteLines = 3;
// The ticket note's box: margins of 12, an inset of 10, its icon and gap.
constexpr int kTicketNoteChrome = 2 * 12 + 2 * 10 + 18 + 8;

// The lines `text` takes wrapped at `width`.
int linesOf(const QString &text, const QFont &font, int width) {
  if (text.isEmpty()) return 0;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int count = 0;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(std::max(1, width));
    ++count;
  }
  layout.endLayout();
  return count;
}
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

int KitchenBoard::columnCountFor(int width) const {
  if (const auto cached = m_columnsByWidth.constFind(width); cached != m_columnsByWidth.cend())
    return *cached;
  const AppTheme &theme = KitContext::of(this).theme();
  const QFont name = theme.font(TextRole::titleMedium);
  const QFont note = theme.font(TextRole::bodyMedium, 0, QFont::DemiBold);
  const int status = KitchenItemRow::statusColumnWidth(m_translations, theme);
  // Names and notes that would stand in a narrow strip make the cards wider: fewer columns.
  const auto fits = [&](int columns) {
    const int cardWidth = (width - kBoardGap * (columns - 1)) / columns;
    const int text = KitchenItemRow::textWidthFor(cardWidth, status);
    for (const KitchenTicket &ticket : m_tickets) {
      if (linesOf(ticket.note(), note, cardWidth - kTicketNoteChrome) > kNoteLines) return false;
      for (const KitchenItem &item : ticket.items())
        if (linesOf(item.productName(), name, text) > kNameLines ||
            linesOf(item.note(), note, text) > kNoteLines)
          return false;
    }
    return true;
  };
  int columns = columnsFor(width);
  while (columns > 1 && !fits(columns)) --columns;
  m_columnsByWidth.insert(width, columns);
  return columns;
}

void KitchenBoard::setTickets(QList<KitchenTicket> tickets, QDateTime now, bool showStation) {
  m_tickets = std::move(tickets);
  m_columnsByWidth.clear();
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
  const int columns = columnCountFor(width);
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
  if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
    m_columnsByWidth.clear();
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
