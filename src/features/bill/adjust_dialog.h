#pragma once

#include "design/kit_widget.h"
#include "features/bill/adjust_result.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class GlassButton;
class GlassTextField;
class ModalSurface;
class QVBoxLayout;
class Translations;

// The reason dialog of short payments, discounts and comps: a reason from the company's list,
// a note and, when asked, a percentage or an amount.
class AdjustDialog : public KitWidget {
  Q_OBJECT
 public:
  AdjustDialog(ModalSurface &surface, const Translations &translations, QString confirmLabel,
               QList<QString> reasons, bool askValue);

  // The value typed, read for the kind chosen; none when it does not read.
  std::optional<qint64> value() const;
  bool canConfirm() const;

  // Opens the dialog as a sheet over `context`; none when dismissed.
  static QCoro::Task<std::optional<AdjustResult>> ask(QWidget *context,
                                                      const Translations &translations,
                                                      QString title, QString confirmLabel,
                                                      QList<QString> reasons, bool askValue);

 private:
  void refresh();
  void confirm();

  ModalSurface &m_surface;
  const Translations &m_translations;
  QList<QString> m_reasons;
  bool m_askValue;
  QString m_kind = QStringLiteral("percent");
  QString m_reason;
  QVBoxLayout *m_kindRow = nullptr;
  QVBoxLayout *m_chips = nullptr;
  GlassTextField *m_value = nullptr;
  GlassTextField *m_note;
  GlassButton *m_confirm;
};
