/*
 * Lets the user record a payment against one receivable. Edits to the amount go through refresh(),
 * which shows the rule and enables the button according to amountValid(). Button and text field
 * both lead to submit(), which marks the sheet busy and starts runCollection(); that coroutine
 * waits for the repository and hands the result to finish(). A failure makes the sheet usable
 * again with its input intact, while a success invalidates the receivable lists and closes the
 * surface.
 */
#include "features/receivables/collect_receivable_sheet.h"

#include "core/api/error_message.h"
#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/money_input.h"
#include "design/money_text.h"
#include "design/segmented_control.h"
#include "design/toast.h"
#include "features/receivables/receivables_family.h"
#include "features/receivables/receivables_repository.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kRuleInset = 4;
}  // namespace

// Holds the sheet through a QPointer and takes the texts by value, because it goes on after
// submit() has returned and the sheet may be destroyed during the wait. The repository is only
// referenced and must outlive the request.
QCoro::Task<> runCollection(QPointer<CollectReceivableSheet> sheet,
                            ReceivablesRepository &repository, QString id, qint64 amount,
                            QString method) {
  const Result<Receivable> result =
      co_await repository.collectReceivable(std::move(id), amount, std::move(method));
  // The pointer is null when the sheet went away while waiting; the request itself was already
  // made.
  if (sheet) sheet->finish(result);
}

CollectReceivableSheet::CollectReceivableSheet(StateScope &scope, ModalSurface &surface,
                                               Receivable receivable, QWidget *parent)
    : KitWidget(parent),
      m_receivable(std::move(receivable)),
      m_repository(scope.read<ReceivablesRepository>()),
      m_family(scope.read<ReceivablesFamily>()),
      m_translations(scope.read<Translations>()),
      m_surface(&surface),
      m_owed(new QLabel),
      m_ruleBox(new QWidget),
      m_rule(new QLabel),
      m_button(new GlassButton({}, GlassButtonVariant::primary)) {
  setObjectName(QStringLiteral("collectReceivableSheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  m_owed->setWordWrap(true);
  column->addWidget(m_owed);
  column->addSpacing(12);

  QList<SegmentedControl::Option> methods;
  methods << SegmentedControl::Option(QStringLiteral("cash"),
                                      m_translations.text(TextKey(u"bill.cash")))
          << SegmentedControl::Option(QStringLiteral("card"),
                                      m_translations.text(TextKey(u"bill.card")))
          << SegmentedControl::Option(QStringLiteral("meal_voucher"),
                                      m_translations.text(TextKey(u"bill.meal_voucher")));
  m_methods = new SegmentedControl(methods, m_method);
  column->addWidget(m_methods);
  column->addSpacing(12);

  m_field = new GlassTextField(m_translations.text(TextKey(u"receivables.amount_collected")),
                               QStringLiteral("payments_rounded"));
  m_field->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // Set before textChanged is connected, so refresh() first runs from kitChanged() at the end,
  // when every widget exists.
  m_field->setText(amountText(m_receivable.outstanding()));
  column->addWidget(m_field);

  // The box carries the gap above the rule, so hiding it removes the gap together with the text.
  auto *ruleLayout = new QVBoxLayout(m_ruleBox);
  ruleLayout->setContentsMargins(0, kRuleInset, 0, 0);
  m_rule->setWordWrap(true);
  m_rule->setText(m_translations.text(TextKey(u"receivables.amount_rule")));
  ruleLayout->addWidget(m_rule);
  column->addWidget(m_ruleBox);
  column->addSpacing(16);

  m_button->setLabel(m_translations.text(TextKey(u"receivables.collect")));
  m_button->setExpand(true);
  m_button->setLarge(true);
  column->addWidget(m_button);

  connect(m_methods, &SegmentedControl::changed, this, [this](const QString &value) {
    m_method = value;
    // Writes the choice back so that the control shows the same method that submit() will send.
    m_methods->setSelected(value);
  });
  connect(m_field->input(), &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(m_field, &GlassTextField::submitted, this, [this] { submit(); });
  connect(m_button, &Pressable::tapped, this, [this] { submit(); });
  kitChanged();
}

// Digits pass through latinDigits() before the money parser sees them, so the parser need not know
// the locale's own digits.
qint64 CollectReceivableSheet::amountOf(const QString &text) {
  return parseMoneyInput(latinDigits(text));
}

// Works in integers, so no rounding occurs: 1205 splits into 12 and 5, and padding gives "12.05".
// The sign is added by hand only when the whole part is 0, since -5 would otherwise lose it and
// read "0.05"; for -150 the whole part -1 already carries it.
QString CollectReceivableSheet::amountText(qint64 minorUnits) {
  const qint64 whole = minorUnits / 100;
  const qint64 cents = qAbs(minorUnits % 100);
  const QString sign = minorUnits < 0 && whole == 0 ? QStringLiteral("-") : QString();
  return sign + QString::number(whole) + QLatin1Char('.') +
         QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

qint64 CollectReceivableSheet::amount() const {
  return amountOf(m_field->text());
}

// Both ends count: with 1250 outstanding, 1 and 1250 pass while 0 and 1251 fail. With nothing
// outstanding no amount passes.
bool CollectReceivableSheet::amountValid() const {
  const qint64 value = amount();
  return value >= 1 && value <= m_receivable.outstanding();
}

// Depends on both the text and m_busy, so it has to run after either changes.
void CollectReceivableSheet::refresh() {
  m_owed->setText(m_translations.text(
      TextKey(u"receivables.owed"),
      {{QStringLiteral("amount"), formatMoney(this, m_receivable.outstanding())}}));
  m_ruleBox->setVisible(!amountValid());
  m_button->setTapEnabled(!m_busy && amountValid());
}

void CollectReceivableSheet::kitChanged() {
  m_owed->setFont(theme().style(TextRole::bodyLarge).font);
  QPalette owedPalette = m_owed->palette();
  owedPalette.setColor(QPalette::WindowText, glass().text);
  m_owed->setPalette(owedPalette);
  m_rule->setFont(theme().style(TextRole::bodySmall).font);
  QPalette rulePalette = m_rule->palette();
  rulePalette.setColor(QPalette::WindowText, theme().error);
  m_rule->setPalette(rulePalette);
  // The owed amount follows the money locale of the window the sheet lands in.
  refresh();
  KitWidget::kitChanged();
}

// Repeats the button's conditions because the text field's submitted signal arrives here without
// passing the button.
void CollectReceivableSheet::submit() {
  if (m_busy || !amountValid()) return;
  // Set before the coroutine starts: it runs at once up to its first wait, and finish() must find
  // the flag already set if the result comes immediately.
  m_busy = true;
  refresh();
  // The returned task is dropped on purpose; the coroutine runs on without it and reports through
  // finish().
  runCollection(this, m_repository, m_receivable.id(), amount(), m_method);
}

// Does nothing once the surface is gone or finished, so there is no toast from a closed sheet and
// no second close.
void CollectReceivableSheet::finish(const Result<Receivable> &result) {
  if (!m_surface || m_surface->isFinished()) return;
  if (const AppError *error = result.error()) {
    m_busy = false;
    refresh();
    showToast(this, errorMessage(*error, m_translations), true);
    return;
  }
  // m_busy stays true on success, which keeps a second submission from starting while the sheet
  // closes.
  showToast(this, m_translations.text(TextKey(u"receivables.collected")));
  m_family.invalidateAll();
  m_surface->close(QVariant());
}

ModalSurface *openCollectReceivableSheet(StateScope &scope, QWidget *context,
                                         const Receivable &receivable) {
  const QString title = scope.read<Translations>().text(
      TextKey(u"receivables.collect_title"), {{QStringLiteral("name"), receivable.customerName()}});
  // The receivable is copied into the callback, so the caller's object need not outlive this call;
  // the scope is held by reference and must.
  return openAdaptiveSheet(context, title, [&scope, receivable](ModalSurface &surface) {
    return new CollectReceivableSheet(scope, surface, receivable);
  });
}
