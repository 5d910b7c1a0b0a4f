#pragma once

#include "design/glass_surface.h"
#include "features/kitchen/kitchen_ticket.h"
#include "models/prep_status.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class GlassButton;
class MinutesPill;
class GlassIconButton;
class QLabel;
class ThemedLabel;
class Translations;

// One order on the board: coloured by its age, its lines, and the buttons that move them.
class KitchenTicketCard : public GlassSurface {
  Q_OBJECT
 public:
  // Moves lines of the ticket to a state.
  using Move = std::function<void(QList<QString> itemIds, PrepStatus status)>;

  KitchenTicketCard(KitchenTicket ticket, QDateTime now, bool showStation,
                    const Translations &translations, Move move, QWidget *parent = nullptr);

  const KitchenTicket &ticket() const { return m_ticket; }
  // Whole minutes since the order, 0 to 999.
  qint64 minutes() const { return m_minutes; }
  QColor ageColour() const;
  bool allReady() const;
  GlassButton *servedButton() const { return m_served; }
  GlassButton *allReadyButton() const { return m_allReady; }
  GlassButton *startButton() const { return m_start; }
  GlassIconButton *startIconButton() const { return m_startIcon; }

  static qint64 minutesBetween(const QDateTime &createdAt, const QDateTime &now);
  // Whether a card made from these would look the same: such a card is kept, with its press.
  bool shows(const KitchenTicket &ticket, const QDateTime &now, bool showStation) const;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  QWidget *buildHeader();
  QWidget *buildNote();
  QWidget *buildFooter();
  void styleLabels();
  void placeStartControl();

  KitchenTicket m_ticket;
  qint64 m_minutes = 0;
  bool m_showStation = false;
  const Translations &m_translations;
  Move m_move;
  ThemedLabel *m_table = nullptr;
  QLabel *m_meta = nullptr;
  QLabel *m_note = nullptr;
  QLabel *m_noteIcon = nullptr;
  MinutesPill *m_pill = nullptr;
  GlassButton *m_served = nullptr;
  GlassButton *m_allReady = nullptr;
  GlassButton *m_start = nullptr;
  GlassIconButton *m_startIcon = nullptr;
};
