/*
 * Builds the content of the cancel sheet and runs it as a question that a coroutine can await. The
 * constructor lays out the fixed widgets and two empty slots, and refresh() fills those slots from
 * the current quantity and reason text. Changes to either go through refresh() again, which keeps
 * stepper, chips and confirm button in step. Confirming closes the surface with a CancelChoice
 * wrapped in a QVariant, which ask() unwraps for its caller.
 */
#include "features/bill/cancel_item_sheet.h"

#include "core/i18n/translations.h"
#include "design/adaptive_sheet.h"
#include "design/flow_layout.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/quantity_stepper.h"
#include "features/bill/bill_blocks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Lets the choice travel inside a QVariant from the confirm handler to ask(). The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(CancelChoice)

namespace {
QString reasonLabel(const Translations &translations, const QString &code) {
  // The code becomes the last part of the key, so "wrong_entry" looks up
  // "bill.reasons.wrong_entry". A new code needs a matching translation.
  return translations.text(TextKey::composed(QStringLiteral("bill.reasons.") + code));
}
}  // namespace

const QStringList &CancelItemSheet::reasonCodes() {
  static const QStringList codes = {QStringLiteral("changed_mind"), QStringLiteral("wrong_entry"),
                                    QStringLiteral("out_of_stock"),
                                    QStringLiteral("waited_too_long")};
  return codes;
}

CancelItemSheet::CancelItemSheet(ModalSurface &surface, const Translations &translations,
                                 BillItem line)
    : m_surface(surface), m_translations(translations), m_line(std::move(line)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(bill_blocks::text(translations.text(TextKey(u"bill.cancel_body")),
                                      TextRole::bodyMedium, &GlassPalette::textSecondary));
  // Left empty here as a slot: refresh() clears and refills it, so the row keeps its place in the
  // column.
  m_quantityRow = new QVBoxLayout;
  column->addLayout(m_quantityRow);
  column->addWidget(bill_blocks::gap(16));
  m_chips = new QVBoxLayout;
  column->addLayout(m_chips);
  column->addWidget(bill_blocks::gap(12));
  m_reason = new GlassTextField(translations.text(TextKey(u"bill.cancel_reason")),
                                QStringLiteral("edit_note_rounded"));
  m_reason->setObjectName(QStringLiteral("cancel-reason"));
  connect(m_reason, &GlassTextField::changed, this, [this] { refresh(); });
  column->addWidget(m_reason);
  column->addWidget(bill_blocks::gap(24));
  m_confirm = new GlassButton(translations.text(TextKey(u"bill.cancel_confirm")),
                              GlassButtonVariant::danger);
  m_confirm->setObjectName(QStringLiteral("cancel-confirm"));
  m_confirm->setExpand(true);
  connect(m_confirm, &Pressable::tapped, this, [this] {
    const QString reason = m_reason->text().trimmed();
    // The blank check is repeated here so that no empty reason is sent, whatever the state of the
    // button.
    if (reason.isEmpty()) return;
    CancelChoice choice{reason, std::nullopt};
    // A line of one leaves the quantity unset. For a line of three the stepper value is sent, and
    // cancelling all of it sends 3, not an empty quantity.
    if (m_line.quantity() >= 2) choice.quantity = m_quantity;
    m_surface.close(QVariant::fromValue(choice));
  });
  column->addWidget(m_confirm);
  // Must come last, since refresh() uses the reason field and the confirm button created above.
  refresh();
}

void CancelItemSheet::refresh() {
  // Narrowed to int because the stepper and m_quantity work in int.
  const int lineQuantity = int(m_line.quantity());
  bill_blocks::clear(m_quantityRow);
  if (lineQuantity > 1) {
    m_quantityRow->addWidget(bill_blocks::gap(16));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(bill_blocks::text(m_translations.text(TextKey(u"bill.cancel_quantity")),
                                     TextRole::bodyMedium));
    row->addStretch(1);
    // The range runs from 1 to the whole line, and m_quantity starts at 1, so one unit goes unless
    // the user picks more.
    auto *stepper = new QuantityStepper(m_quantity, 1, lineQuantity);
    stepper->setObjectName(QStringLiteral("cancel-quantity"));
    connect(stepper, &QuantityStepper::changed, this, [this](int value) {
      m_quantity = value;
      refresh();
    });
    row->addWidget(stepper);
    row->addWidget(bill_blocks::gap(8));
    auto *all = new GlassChip(m_translations.text(
        TextKey(u"bill.cancel_all"), {{QStringLiteral("n"), QString::number(lineQuantity)}}));
    all->setObjectName(QStringLiteral("cancel-all"));
    all->setSelected(m_quantity == lineQuantity);
    connect(all, &Pressable::tapped, this, [this, lineQuantity] {
      m_quantity = lineQuantity;
      refresh();
    });
    row->addWidget(all);
    m_quantityRow->addLayout(row);
  }
  bill_blocks::clear(m_chips);
  auto *chips = new FlowLayout(8, 8);
  for (const QString &code : reasonCodes()) {
    const QString label = reasonLabel(m_translations, code);
    auto *chip = new GlassChip(label);
    chip->setObjectName(QStringLiteral("cancel-reason-") + code);
    // Selection follows the text itself, so typing a label exactly also marks its chip, and one
    // extra space unmarks it.
    chip->setSelected(m_reason->text() == label);
    connect(chip, &Pressable::tapped, this, [this, label] {
      // The translated label goes into the field, so the reason sent is the wording shown, not its
      // code.
      m_reason->setText(label);
      refresh();
    });
    chips->addWidget(chip);
  }
  m_chips->addLayout(chips);
  // Uses the same trimmed test as the confirm handler, so a reason made only of spaces keeps the
  // button off.
  m_confirm->setTapEnabled(!m_reason->text().trimmed().isEmpty());
}

QCoro::Task<std::optional<CancelChoice>> CancelItemSheet::ask(QWidget *context,
                                                              const Translations &translations,
                                                              BillItem line) {
  const QString title = translations.text(TextKey(u"bill.cancel_title"),
                                          {{QStringLiteral("item"), line.productName()}});
  // Built outside the await: GCC 12 destroys temporaries of a co_await expression twice.
  QCoro::Task<std::optional<QVariant>> sheet =
      showAdaptiveSheet(context, title, [&translations, line](ModalSurface &surface) {
        return new CancelItemSheet(surface, translations, line);
      });
  const std::optional<QVariant> answer = co_await std::move(sheet);
  // An answer that holds some other type is treated like a dismissal, so callers have a single
  // empty case to handle.
  if (!answer || !answer->canConvert<CancelChoice>()) co_return std::nullopt;
  co_return answer->value<CancelChoice>();
}
