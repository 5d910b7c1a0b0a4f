/*
 * Shows one button that first reveals a reason field and then sends what was typed there. What the
 * widgets look like comes from refresh(), which works it out from m_reasonShown, m_busy and the
 * trimmed text, so code that changes one of these must call it afterwards. submitReopen() awaits
 * the caller's callback and returns the form to its first step on success.
 */
#include "features/bill/reopen_bill_form.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "features/bill/bill_blocks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

ReopenBillForm::ReopenBillForm(const Translations &translations, Reopen onReopen,
                               std::function<void()> onDone, QWidget *parent)
    : KitWidget(parent), m_onReopen(std::move(onReopen)), m_onDone(std::move(onDone)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_fieldBlock = new QWidget;
  auto *field = new QVBoxLayout(m_fieldBlock);
  field->setContentsMargins(0, 0, 0, 0);
  field->setSpacing(0);
  m_reason = new GlassTextField(translations.text(TextKey(u"bill.reopen_reason")),
                                QStringLiteral("edit_note_rounded"));
  m_reason->setObjectName(QStringLiteral("reopen-reason"));
  connect(m_reason, &GlassTextField::changed, this, [this] { refresh(); });
  field->addWidget(m_reason);
  field->addWidget(bill_blocks::gap(4));
  field->addWidget(bill_blocks::text(translations.text(TextKey(u"bill.reopen_hint")),
                                     TextRole::bodySmall, &GlassPalette::textSecondary));
  field->addWidget(bill_blocks::gap(12));
  column->addWidget(m_fieldBlock);
  m_button = new GlassButton(translations.text(TextKey(u"bill.reopen")), GlassButtonVariant::glass);
  m_button->setObjectName(QStringLiteral("reopen"));
  m_button->setIcon(QStringLiteral("restart_alt_rounded"));
  m_button->setExpand(true);
  connect(m_button, &Pressable::tapped, this, [this] {
    if (!m_reasonShown) {
      m_reasonShown = true;
      refresh();
      m_reason->input()->setFocus();
      return;
    }
    submitReopen();
  });
  column->addWidget(m_button);
  // Has to come after all three widgets are made, because refresh() dereferences them.
  refresh();
}

void ReopenBillForm::refresh() {
  m_fieldBlock->setVisible(m_reasonShown);
  m_button->setVariant(m_reasonShown ? GlassButtonVariant::danger : GlassButtonVariant::glass);
  // While the field is hidden the button ignores the text, since that tap only reveals it. Once
  // shown, a reason of blanks such as "  " trims to empty and disables it.
  m_button->setTapEnabled(!m_busy && (!m_reasonShown || !m_reason->text().trimmed().isEmpty()));
}

QCoro::Task<> ReopenBillForm::submitReopen() {
  const QString reason = m_reason->text().trimmed();
  if (m_busy || reason.isEmpty()) co_return;
  m_busy = true;
  refresh();
  // The form may be destroyed during the request, so no member is touched after the await until
  // this pointer is checked.
  const QPointer<ReopenBillForm> shown(this);
  // The copy lives in the coroutine frame, so the callable survives even if the form and
  // m_onReopen do not.
  const Reopen reopen = m_onReopen;
  const bool done = co_await reopen(reason);
  if (!shown) co_return;
  m_busy = false;
  // A failed request skips this, so the field and the typed reason stay for another try.
  if (done) {
    m_reasonShown = false;
    m_reason->setText(QString());
  }
  refresh();
  if (done && m_onDone) m_onDone();
}
