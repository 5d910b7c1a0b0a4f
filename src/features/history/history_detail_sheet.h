#pragma once

#include "design/kit_widget.h"
#include "features/bill/reopen_bill_form.h"
#include "features/history/history_entry.h"
#include "features/history/history_repository.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class Translations;

// The detail of one bill of the history: times and people, its lines, the totals with their
// adjustments and payments, and for a closed bill, when the user may, the reopen form. It
// shows the bill as it was when opened; a refresh of the list leaves it as it is.
class HistoryDetailSheet : public KitWidget {
  Q_OBJECT
 public:
  HistoryDetailSheet(HistoryEntry entry, const StaffNames &names, const Translations &translations,
                     std::optional<ReopenBillForm::Reopen> onReopen, std::function<void()> onDone,
                     QWidget *parent = nullptr);

  ReopenBillForm *reopenForm() const { return m_form; }
  // The label and value texts of the facts block, in order.
  QList<std::pair<QString, QString>> facts() const { return m_facts; }
  // The adjustment and payment lines of the totals, as "label|value".
  QStringList totalLines() const { return m_totalLines; }
  QString statusText() const { return m_status; }

 protected:
  // Amounts written into labels follow the money format of the window the sheet is in.
  void kitChanged() override;

 private:
  QWidget *factsBlock();
  QWidget *itemsBlock();
  QWidget *totalsBlock();

  HistoryEntry m_entry;
  StaffNames m_names;
  const Translations &m_translations;
  ReopenBillForm *m_form = nullptr;
  QList<std::pair<QString, QString>> m_facts;
  QStringList m_totalLines;
  QString m_status;
  std::vector<std::pair<QPointer<QLabel>, std::function<QString()>>> m_moneyTexts;
};
