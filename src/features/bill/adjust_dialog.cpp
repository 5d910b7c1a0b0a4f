/*
 * Collects a reason, a note and, if asked for, a percentage or an amount, and returns them as one
 * result. ask() opens the dialog in a sheet and waits; confirm() closes the surface with the
 * result in a QVariant, which ask() unpacks. The chosen kind and reason are members: a tap changes
 * one and calls refresh(), which rebuilds the selector and the chips and sets whether the button
 * takes taps. The text fields are not rebuilt, so what was typed survives.
 */
#include "features/bill/adjust_dialog.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "design/adaptive_sheet.h"
#include "design/flow_layout.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/money_input.h"
#include "design/segmented_control.h"
#include "features/bill/bill_blocks.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// These strings are the selector's values and also what the caller receives in AdjustResult::kind.
const QString kPercent = QStringLiteral("percent");
const QString kAmount = QStringLiteral("amount");
}  // namespace

AdjustDialog::AdjustDialog(ModalSurface &surface, const Translations &translations,
                           QString confirmLabel, QList<QString> reasons, bool askValue)
    : m_surface(surface),
      m_translations(translations),
      m_reasons(std::move(reasons)),
      m_askValue(askValue) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Without a value to ask for, the selector and the field are never built; value() and refresh()
  // test their pointers for that.
  if (m_askValue) {
    m_kindRow = new QVBoxLayout;
    column->addLayout(m_kindRow);
    column->addWidget(bill_blocks::gap(8));
    m_value = new GlassTextField({}, QStringLiteral("percent_rounded"));
    m_value->setObjectName(QStringLiteral("adjust-value"));
    m_value->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Every edit of the value can change whether confirming is allowed.
    connect(m_value, &GlassTextField::changed, this, [this] { refresh(); });
    column->addWidget(m_value);
    column->addWidget(bill_blocks::gap(12));
  }
  m_chips = new QVBoxLayout;
  column->addLayout(m_chips);
  column->addWidget(bill_blocks::gap(12));
  m_note = new GlassTextField(translations.text(TextKey(u"bill.note")),
                              QStringLiteral("edit_note_rounded"));
  m_note->setObjectName(QStringLiteral("adjust-note"));
  column->addWidget(m_note);
  column->addWidget(bill_blocks::gap(24));
  m_confirm = new GlassButton(confirmLabel, GlassButtonVariant::primary);
  m_confirm->setObjectName(QStringLiteral("adjust-confirm"));
  m_confirm->setExpand(true);
  m_confirm->setLarge(true);
  connect(m_confirm, &Pressable::tapped, this, [this] { confirm(); });
  column->addWidget(m_confirm);
  // Last, because it fills the two empty layouts and sets the button, which must exist by then.
  refresh();
}

// Gives nothing when there is no field or the text can't be parsed. Percentages must be whole:
// "15" gives 15, while "12,5" becomes "12.5", which toLongLong() rejects. Amounts go through
// parseMoneyInput() instead.
std::optional<qint64> AdjustDialog::value() const {
  if (!m_value) return std::nullopt;
  // Local figures are turned into Latin ones and a comma into a point before either parser sees
  // the text.
  QString text = latinDigits(m_value->text());
  text.replace(u',', u'.');
  text = text.trimmed();
  if (m_kind == kPercent) {
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(whole) : std::nullopt;
  }
  return parseMoneyInput(text);
}

// A reason is required in any case. A value must be at least 1, and a percentage at most 100: 0
// and 101 percent are refused, while an amount of 101 passes. No upper limit is applied to amounts
// here.
bool AdjustDialog::canConfirm() const {
  if (m_reason.isEmpty()) return false;
  if (!m_askValue) return true;
  const std::optional<qint64> v = value();
  return v && *v >= 1 && (m_kind != kPercent || *v <= 100);
}

void AdjustDialog::refresh() {
  // Emptied and built again on each call, so the selector always starts from the current m_kind.
  // The typed value stays when the kind changes and is then read by the other rule.
  if (m_kindRow) {
    bill_blocks::clear(m_kindRow);
    auto *kinds = new SegmentedControl(
        {{kPercent, QStringLiteral("%")}, {kAmount, m_translations.text(TextKey(u"bill.amount"))}},
        m_kind);
    kinds->setObjectName(QStringLiteral("adjust-kind"));
    connect(kinds, &SegmentedControl::changed, this, [this](const QString &kind) {
      m_kind = kind;
      refresh();
    });
    m_kindRow->addWidget(kinds);
    m_value->setHint(m_translations.text(m_kind == kPercent ? TextKey(u"bill.discount_percent")
                                                            : TextKey(u"bill.amount")));
  }
  bill_blocks::clear(m_chips);
  auto *row = new FlowLayout(8, 8);
  for (const QString &reason : m_reasons) {
    auto *chip = new GlassChip(reason);
    // The name is built from the reason's own text, so equal reasons would share one.
    chip->setObjectName(QStringLiteral("reason-") + reason);
    chip->setSelected(reason == m_reason);
    // The reason is captured by value, as the handler runs long after the loop has ended. It is
    // stored before refresh(), which reads it to mark the selected chip.
    connect(chip, &Pressable::tapped, this, [this, reason] {
      m_reason = reason;
      refresh();
    });
    row->addWidget(chip);
  }
  m_chips->addLayout(row);
  m_confirm->setTapEnabled(canConfirm());
}

// Checks again instead of relying on the button's state. The note may stay empty; kind and value
// remain unset when no value was asked for.
void AdjustDialog::confirm() {
  if (!canConfirm()) return;
  AdjustResult result{AdjustReason({m_reason, m_note->text().trimmed()}), std::nullopt,
                      std::nullopt};
  if (m_askValue) {
    result.kind = m_kind;
    result.value = value();
  }
  // The result travels as a QVariant; ask() must extract the same type.
  m_surface.close(QVariant::fromValue(result));
}

// Being a coroutine, it takes the strings and the list by value so that they survive the wait. The
// translations are held by reference throughout and must outlive the dialog.
QCoro::Task<std::optional<AdjustResult>> AdjustDialog::ask(QWidget *context,
                                                           const Translations &translations,
                                                           QString title, QString confirmLabel,
                                                           QList<QString> reasons, bool askValue) {
  // Built outside the await: GCC 12 destroys temporaries of a co_await expression twice.
  QCoro::Task<std::optional<QVariant>> sheet = showAdaptiveSheet(
      context, title,
      [&translations, confirmLabel, reasons, askValue](ModalSurface &surface) -> QWidget * {
        // The factory copies the label and the reasons, so it doesn't depend on the coroutine's
        // parameters when the sheet calls it.
        return new AdjustDialog(surface, translations, confirmLabel, reasons, askValue);
      });
  const std::optional<QVariant> answer = co_await std::move(sheet);
  // A sheet closed without an answer, or with one of another type, counts as cancelled.
  if (!answer || !answer->canConvert<AdjustResult>()) co_return std::nullopt;
  co_return answer->value<AdjustResult>();
}
