#pragma once

#include "design/kit_widget.h"
#include "models/bill_item.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

class GlassButton;
class GlassTextField;
class ModalSurface;
class QVBoxLayout;
class Translations;

// What the cancel sheet answers: the reason and, for a line of several, how many go.
struct CancelChoice {
  QString reason;
  std::optional<qint64> quantity;
};

// The sheet that cancels a line, whole or in part, with a reason picked or typed.
class CancelItemSheet : public KitWidget {
  Q_OBJECT
 public:
  CancelItemSheet(ModalSurface &surface, const Translations &translations, BillItem line);

  // The fixed reason codes, in the order offered.
  static const QStringList &reasonCodes();
  int quantity() const { return m_quantity; }

  // Opens the sheet for `line`; none when dismissed.
  static QCoro::Task<std::optional<CancelChoice>> ask(QWidget *context,
                                                      const Translations &translations,
                                                      BillItem line);

 private:
  void refresh();

  ModalSurface &m_surface;
  const Translations &m_translations;
  BillItem m_line;
  int m_quantity = 1;
  QVBoxLayout *m_quantityRow;
  QVBoxLayout *m_chips;
  GlassTextField *m_reason;
  GlassButton *m_confirm;
};
