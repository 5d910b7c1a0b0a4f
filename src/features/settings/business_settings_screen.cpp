/*
 * Shows the shared settings as a form and keeps unsaved edits on top of them. Payment edits sit in
 * two optionals that stay empty until touched; the bill rules have a full draft in m_pendingRules,
 * while the typed numbers remain text in their fields until saving. rebuild creates the widgets
 * anew for a language or user change and ends in refresh, which writes the current state into
 * them; the edit handlers change the pending state and call refresh too. The two form saves share
 * m_busy, and drop their pending values on success but keep them on failure.
 */
#include "features/settings/business_settings_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/design_tokens.h"
#include "design/flow_layout.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"
#include "design/kit_label.h"
#include "design/kit_text.h"
#include "design/max_width_box.h"
#include "design/money_input.h"
#include "design/page_scaffold.h"
#include "design/toast.h"
#include "design/toggle_switch.h"
#include "features/settings/bill_rules_form.h"
#include "features/settings/business_settings_notifier.h"
#include "features/settings/settings_form_rows.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kPageInset = 16;
constexpr int kCardGap = 16;
constexpr int kCardWidth = 720;
constexpr int kCardPadding = 20;
constexpr int kCardRowGap = 4;
constexpr int kBlockGap = 12;
constexpr int kChipGap = 4;
constexpr int kRemoveButton = 28;
// The same text is sent when the delegation switch goes on and looked for when refresh sets that
// switch, so both must use this constant.
const QString kDelegated = QStringLiteral("payments");

// The method also names its switch, "method-cash" for cash, and refresh finds it by that name. It
// must occur in BusinessSettings::paymentMethodOrder(): otherwise refresh would not set the switch
// and toggleMethod would leave the method out of the list.
struct MethodRow {
  QString method;
  QString icon;
  TextKey title;
  TextKey hint;
};

// The rows of the payments card, in the order the methods are offered.
QList<MethodRow> methodRows() {
  return {
      {QStringLiteral("cash"), QStringLiteral("payments_rounded"), TextKey(u"bill.cash"),
       TextKey(u"settings.method_hint_cash")},
      {QStringLiteral("card"), QStringLiteral("credit_card_rounded"), TextKey(u"bill.card"),
       TextKey(u"settings.method_hint_card")},
      {QStringLiteral("meal_voucher"), QStringLiteral("confirmation_number_rounded"),
       TextKey(u"bill.meal_voucher"), TextKey(u"settings.method_hint_meal_voucher")},
      {QStringLiteral("on_account"), QStringLiteral("book_rounded"), TextKey(u"bill.on_account"),
       TextKey(u"settings.method_hint_on_account")},
  };
}

// The rule selects the flag in ruleFlag, and the key is the switch's object name. The rule points
// to a string literal, so handlers may keep the pointer after the list of rows is gone.
struct RuleRow {
  const char *rule;
  QString key;
  TextKey title;
  TextKey hint;
};

QList<RuleRow> ruleRows() {
  return {
      {"discounts_enabled", QStringLiteral("rule-discounts"),
       TextKey(u"settings.discounts_enabled"), TextKey(u"settings.discounts_enabled_hint")},
      {"comps_enabled", QStringLiteral("rule-comps"), TextKey(u"settings.comps_enabled"),
       TextKey(u"settings.comps_enabled_hint")},
      {"writeoffs_enabled", QStringLiteral("rule-writeoffs"),
       TextKey(u"settings.writeoffs_enabled"), TextKey(u"settings.writeoffs_enabled_hint")},
      {"tips_enabled", QStringLiteral("rule-tips"), TextKey(u"settings.tips_enabled"),
       TextKey(u"settings.tips_enabled_hint")},
  };
}

// Returns a reference into the given fields, valid only as long as they are. Any name not tested
// here ends at tipsEnabled, so a new row in ruleRows needs its own test, or its switch would
// change the tips flag.
bool &ruleFlag(BillSettings::Fields &fields, const char *rule) {
  const QLatin1StringView name(rule);
  if (name == QLatin1StringView("discounts_enabled")) return fields.discountsEnabled;
  if (name == QLatin1StringView("comps_enabled")) return fields.compsEnabled;
  if (name == QLatin1StringView("writeoffs_enabled")) return fields.writeoffsEnabled;
  return fields.tipsEnabled;
}

// ruleFlag needs fields it may change, so it gets a local copy; the flag is returned by value, as
// the copy ends here.
bool ruleFlagOf(const BillSettings &rules, const char *rule) {
  BillSettings::Fields fields = rules.data();
  return ruleFlag(fields, rule);
}

// Returns the outer width box, not the surface, so that is what belongs in the page column.
QWidget *card(QWidget *content) {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.padding = QMarginsF(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
  auto *surface = new GlassSurface(style);
  surface->setChild(content);
  return new MaxWidthBox(surface, kCardWidth);
}

KitText *heading(const QString &text) {
  return new KitText(text, KitTextStyle::of(TextRole::titleMedium).weighted(600).lines(2));
}

KitText *hintText(const QString &text) {
  return new KitText(text, KitTextStyle::of(TextRole::bodySmall).muted().lines(3));
}

QVBoxLayout *cardColumn(QWidget *content) {
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kCardRowGap);
  return column;
}

GlassButton *cardSaveButton(const Translations &texts, const QString &name) {
  auto *button = new GlassButton(texts.text(TextKey(u"common.save")));
  button->setObjectName(name);
  button->setLarge(true);
  button->setExpand(true);
  return button;
}

// A save's failure, or what it did.
void toastOutcome(QWidget *page, const std::optional<AppError> &error, const Translations &texts,
                  const QString &done) {
  if (error)
    showToast(page, errorMessage(*error, texts), true);
  else
    showToast(page, done);
}
}  // namespace

BusinessSettingsScreen::BusinessSettingsScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this)) {
  // Language and user changes rebuild the page, because they alter its texts and whether the
  // delegation card exists. A settings change alters only values, so refresh is enough and the
  // widgets keep their focus.
  setObjectName(QStringLiteral("businessSettingsScreen"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { rebuild(); });
  listen(scope.read<CurrentUserNotifier>(), this,
         [this](const std::optional<AppUser> &) { rebuild(); });
  connect(&scope.read<BusinessSettingsNotifier>(), &NotifierBase::changed, this,
          [this] { refresh(); });
  rebuild();
}

BusinessSettingsScreen::~BusinessSettingsScreen() = default;

BusinessSettings BusinessSettingsScreen::shownSettings() const {
  return m_scope.read<BusinessSettingsNotifier>().settings();
}

// An empty pending list is a real edit, with all methods switched off, and differs from no pending
// list, which means the saved methods apply. That is why this tests the optional and not the list.
QList<QString> BusinessSettingsScreen::methods() const {
  return m_pendingMethods ? *m_pendingMethods : shownSettings().paymentMethods();
}

bool BusinessSettingsScreen::split() const {
  return m_pendingSplit ? *m_pendingSplit : shownSettings().splitEnabled();
}

// Counts any edit since the last successful save, even one that was switched back: the pending
// values are not compared with the saved ones.
bool BusinessSettingsScreen::touched() const {
  return m_pendingMethods.has_value() || m_pendingSplit.has_value();
}

bool BusinessSettingsScreen::isOwner() const {
  const std::optional<AppUser> user = m_scope.read<CurrentUserNotifier>().value();
  return user && user->role() == Role::owner;
}

void BusinessSettingsScreen::rebuild() {
  const Translations &texts = m_scope.read<Translations>();
  // The typed numbers outlive a change of language.
  const Fields before = m_fields;
  // The texts must be read now: the build methods below replace the pointers in m_fields, and the
  // old widgets are deleted with their scaffold. A null field gives an empty string, so the list
  // keeps five entries, in the same order as the list used to restore them.
  QStringList typed;
  for (GlassTextField *field : {before.servicePct, before.maxDiscountPct, before.maxWriteoff,
                                before.autoWriteoff, before.newReason})
    typed << (field ? field->text() : QString());

  auto *back = new GlassBackButton(texts.text(TextKey(u"common.back")));
  back->setObjectName(QStringLiteral("back"));
  connect(back, &Pressable::tapped, this, [this] {
    if (Navigator *navigator = Navigator::of(this)) navigator->pop();
  });
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  // The sides are the page column's, which the header shares.
  column->setContentsMargins(0, kPageInset, 0, kPageInset);
  column->setSpacing(kCardGap);
  // Has to be emptied together with the chips: refreshReasons would otherwise take the reasons as
  // already shown and leave the new, empty container as it is.
  m_reasonsShown.clear();
  m_reasonChips.clear();  // they go with the old body
  column->addWidget(buildPaymentsCard());
  column->addWidget(buildRulesCard());
  if (isOwner()) column->addWidget(buildDelegationCard());
  column->addStretch(1);

  PageScaffoldFields fields;
  fields.title = texts.text(TextKey(u"settings.title"));
  fields.subtitle = texts.text(TextKey(u"settings.subtitle"));
  fields.leading = back;
  fields.slivers = {body};
  fields.limitWidth = true;
  fields.columnWidth = kCardWidth;
  auto *scaffold = new PageScaffold(std::move(fields));
  if (m_scaffold) {
    // replaceWidget swaps the widgets and returns the old layout item, which the caller owns. The
    // item does not own its widget, so the old scaffold is deleted separately.
    delete m_layout->replaceWidget(m_scaffold, scaffold);
    delete m_scaffold;
  } else {
    m_layout->addWidget(scaffold);
  }
  // Must be set before refresh, which looks up the switches below the scaffold and does nothing
  // while it is null.
  m_scaffold = scaffold;

  // Null before means this is the first build: there is nothing to restore, and refresh seeds the
  // fields. Later the typed numbers go to Latin digits first, whatever language they were in, and
  // then to the new one's. The new reason is free text and is put back unchanged.
  if (before.servicePct) {
    const QList<GlassTextField *> now = {m_fields.servicePct, m_fields.maxDiscountPct,
                                         m_fields.maxWriteoff, m_fields.autoWriteoff,
                                         m_fields.newReason};
    // The numbers are written again in the new language's digits.
    for (qsizetype i = 0; i < now.size(); ++i)
      now[i]->setText(now[i] == m_fields.newReason
                          ? typed[i]
                          : localDigits(latinDigits(typed[i]), texts.locale()));
  }
  // Runs after the texts are restored. With a draft in place it leaves them alone, except where a
  // draft seeded during loading is now due to be replaced.
  refresh();
}

QWidget *BusinessSettingsScreen::buildPaymentsCard() {
  const Translations &texts = m_scope.read<Translations>();
  auto *content = new QWidget;
  QVBoxLayout *column = cardColumn(content);
  column->addWidget(heading(texts.text(TextKey(u"settings.payments"))));
  column->addWidget(hintText(texts.text(TextKey(u"settings.payments_hint"))));
  for (const MethodRow &row : methodRows()) {
    // The row belongs to a temporary list, so the handler captures its own copy of the method. The
    // switch starts off, and refresh gives it its real state once the page is in place.
    const QString method = row.method;
    column->addWidget(settingsSwitchRow(QStringLiteral("method-") + method, row.icon,
                                        texts.text(row.title), texts.text(row.hint), false,
                                        [this, method](bool on) { toggleMethod(method, on); }));
  }
  column->addWidget(
      settingsSwitchRow(QStringLiteral("split"), {}, texts.text(TextKey(u"settings.split")),
                        texts.text(TextKey(u"settings.split_hint")), false, [this](bool on) {
                          m_pendingSplit = on;
                          refresh();
                        }));
  m_oneMethod = new KitLabel(texts.text(TextKey(u"settings.one_method")), TextRole::bodyMedium,
                             KitLabel::Tone::custom);
  m_oneMethod->setColour([](const GlassPalette &palette) {
    return palette.readable(QColor::fromRgba(tokens::colour::danger));
  });
  m_oneMethod->setObjectName(QStringLiteral("one-method"));
  m_oneMethod->setMaxLines(2);
  m_oneMethod->setAccessibleDescription(QStringLiteral("live"));
  column->addWidget(m_oneMethod);
  column->addSpacing(kBlockGap);
  m_savePayments = cardSaveButton(texts, QStringLiteral("save-payments"));
  // The pointer becomes a QPointer parameter held by the coroutine, which may go on after the
  // screen has been destroyed.
  connect(m_savePayments, &Pressable::tapped, this, [this] { savePaymentsFromForm(this); });
  column->addWidget(m_savePayments);
  return card(content);
}

QWidget *BusinessSettingsScreen::buildRulesCard() {
  const Translations &texts = m_scope.read<Translations>();
  auto *content = new QWidget;
  QVBoxLayout *column = cardColumn(content);
  column->addWidget(heading(texts.text(TextKey(u"settings.bills"))));
  column->addWidget(hintText(texts.text(TextKey(u"settings.bills_hint"))));
  for (const RuleRow &row : ruleRows()) {
    const char *rule = row.rule;
    column->addWidget(settingsSwitchRow(row.key, {}, texts.text(row.title), texts.text(row.hint),
                                        false, [this, rule](bool on) { setRuleFlag(rule, on); }));
  }
  column->addSpacing(kBlockGap);
  auto *numbers = new QVBoxLayout;
  numbers->setSpacing(kBlockGap);
  // Each number field gets the address of its m_fields member, through which rebuild, seeding and
  // saving reach it later. No edit handler is attached here: a typed number joins the rules only
  // in saveBillRulesFromForm.
  numbers->addWidget(settingsNumberField(
      texts.text(TextKey(u"settings.manager_max_discount_pct")),
      QStringLiteral("rule-max-discount"),
      texts.text(TextKey(u"settings.manager_max_discount_pct_hint")), &m_fields.maxDiscountPct));
  numbers->addWidget(settingsNumberField(
      texts.text(TextKey(u"settings.max_writeoff")), QStringLiteral("rule-max-writeoff"),
      texts.text(TextKey(u"settings.max_writeoff_hint")), &m_fields.maxWriteoff));
  numbers->addWidget(settingsNumberField(
      texts.text(TextKey(u"settings.auto_writeoff")), QStringLiteral("rule-auto"),
      texts.text(TextKey(u"settings.auto_writeoff_hint")), &m_fields.autoWriteoff));
  numbers->addWidget(settingsNumberField(
      texts.text(TextKey(u"settings.service_charge_pct")), QStringLiteral("rule-service"),
      texts.text(TextKey(u"settings.service_charge_hint")), &m_fields.servicePct));
  column->addLayout(numbers);
  column->addSpacing(kBlockGap * 2);
  column->addWidget(heading(texts.text(TextKey(u"settings.reasons"))));
  m_reasons = new QWidget;
  m_reasons->setObjectName(QStringLiteral("reasons"));
  // The layout gets the container as its parent and is installed on it; refreshReasons fetches it
  // again through m_reasons->layout() and fills it.
  new FlowLayout(kChipGap, kChipGap, m_reasons);
  column->addSpacing(kCardRowGap);
  column->addWidget(m_reasons);
  column->addSpacing(kCardRowGap);

  auto *entry = new QHBoxLayout;
  entry->setSpacing(kBlockGap);
  m_fields.newReason = new GlassTextField(texts.text(TextKey(u"settings.new_reason")),
                                          QStringLiteral("add_comment_rounded"));
  m_fields.newReason->setObjectName(QStringLiteral("new-reason"));
  m_fields.newReason->input()->setAccessibleName(texts.text(TextKey(u"settings.new_reason")));
  connect(m_fields.newReason, &GlassTextField::submitted, this, [this] { addReason(); });
  entry->addWidget(m_fields.newReason, 1);
  auto *add =
      new GlassButton(texts.text(TextKey(u"settings.add_reason")), GlassButtonVariant::glass);
  add->setObjectName(QStringLiteral("add-reason"));
  add->setIcon(QStringLiteral("add_rounded"));
  connect(add, &Pressable::tapped, this, [this] { addReason(); });
  entry->addWidget(add, 0, Qt::AlignVCenter);
  column->addLayout(entry);
  column->addSpacing(kBlockGap);
  m_saveRules = cardSaveButton(texts, QStringLiteral("save-rules"));
  connect(m_saveRules, &Pressable::tapped, this, [this] { saveBillRulesFromForm(this); });
  column->addWidget(m_saveRules);
  return card(content);
}

QWidget *BusinessSettingsScreen::buildDelegationCard() {
  const Translations &texts = m_scope.read<Translations>();
  auto *content = new QWidget;
  QVBoxLayout *column = cardColumn(content);
  column->addWidget(heading(texts.text(TextKey(u"settings.delegation"))));
  // This switch has no save button: each change is sent at once. The guarded pointer is passed on
  // to the coroutine, which tests it before use.
  QPointer<BusinessSettingsScreen> self(this);
  column->addWidget(
      settingsSwitchRow(QStringLiteral("delegate"), QStringLiteral("admin_panel_settings_rounded"),
                        texts.text(TextKey(u"settings.managers_can_edit")),
                        texts.text(TextKey(u"settings.managers_can_edit_hint")), false,
                        [self](bool on) { toggleManagerDelegation(self, on); }));
  column->addWidget(hintText(texts.text(TextKey(u"settings.delegation_note"))));
  return card(content);
}

// Replaces the draft and overwrites all four number fields, but not the new-reason entry. The two
// kinds of number treat zero differently: a percentage of 0 shows as "0", while an amount of 0
// leaves its field empty and 2500 shows as "25.00".
void BusinessSettingsScreen::seedBillRulesForm(const BusinessSettings &settings) {
  const BillSettings &rules = settings.bills();
  m_pendingRules = rules;
  // In the language's digits, as the amounts everywhere else.
  const QString language = m_scope.read<Translations>().locale();
  m_fields.servicePct->setText(localDigits(QString::number(rules.servicePct()), language));
  m_fields.maxDiscountPct->setText(
      localDigits(QString::number(rules.managerMaxDiscountPct()), language));
  m_fields.maxWriteoff->setText(
      localDigits(bill_rules_form::moneyFieldText(rules.maxWriteoff()), language));
  m_fields.autoWriteoff->setText(
      localDigits(bill_rules_form::moneyFieldText(rules.autoWriteoffUpTo()), language));
}

void BusinessSettingsScreen::refresh() {
  if (!m_scaffold) return;
  const BusinessSettingsNotifier &notifier = m_scope.read<BusinessSettingsNotifier>();
  const BusinessSettings settings = notifier.settings();
  const bool loaded = notifier.value().hasValue();
  // Seeding happens when there is no draft, and once more when a draft made from the defaults
  // during loading meets the first loaded value. Opened while loading, the page seeds from the
  // defaults and sets the flag; when the load ends it seeds again, replacing what was there, and
  // clears the flag. After that, settings changes from elsewhere leave the draft and the typed
  // numbers alone until a save resets the draft.
  if (!m_pendingRules || (m_seededWhileLoading && loaded)) {
    seedBillRulesForm(settings);
    m_seededWhileLoading = !loaded;
  }

  const QList<QString> shownMethods = methods();
  for (const QString &method : BusinessSettings::paymentMethodOrder())
    if (auto *toggle = m_scaffold->findChild<ToggleSwitch *>(QStringLiteral("method-") + method))
      toggle->setChecked(shownMethods.contains(method));
  if (auto *toggle = m_scaffold->findChild<ToggleSwitch *>(QStringLiteral("split")))
    toggle->setChecked(split());
  m_oneMethod->setVisible(shownMethods.isEmpty());
  // Saving needs an edit and at least one method; with none left the button is off and the message
  // above it shows.
  m_savePayments->setTapEnabled(!m_busy && touched() && !shownMethods.isEmpty());

  // The draft is certain to exist from here on, as the block above seeds it when it is missing.
  for (const RuleRow &row : ruleRows())
    if (auto *toggle = m_scaffold->findChild<ToggleSwitch *>(row.key))
      toggle->setChecked(ruleFlagOf(*m_pendingRules, row.rule));
  refreshReasons();
  // There is no test for edits here, because the typed numbers are not tracked in the draft and a
  // change to them would go unnoticed.
  m_saveRules->setTapEnabled(!m_busy);

  // Found only on an owner's page. It shows the saved settings, not a pending value, so after a
  // failed save the next refresh moves the switch back.
  if (auto *toggle = m_scaffold->findChild<ToggleSwitch *>(QStringLiteral("delegate")))
    toggle->setChecked(settings.managerDelegation().contains(kDelegated));
}

// The reason is part of both object names, and refreshReasons finds the remove control by its
// name, so the two must be built alike. The handler holds its own copy of the reason.
QWidget *BusinessSettingsScreen::makeReasonChip(const QString &reason) {
  const Translations &texts = m_scope.read<Translations>();
  auto *chip = new GlassChip(reason);
  chip->setObjectName(QStringLiteral("reason-") + reason);
  chip->setToolTip(reason);  // a long reason is cut in its chip
  chip->setInert(true);      // it only shows the reason; its remove control is the action
  auto *remove = new GlassIconButton(
      QStringLiteral("close_rounded"),
      texts.text(TextKey(u"settings.remove_reason"), {{QStringLiteral("reason"), reason}}), nullptr,
      kRemoveButton);
  remove->setObjectName(QStringLiteral("remove-reason-") + reason);
  connect(remove, &Pressable::tapped, this, [this, reason] { removeReason(reason); });
  chip->setEndControl(remove);
  return chip;
}

void BusinessSettingsScreen::refreshReasons() {
  const QList<QString> &reasons = m_pendingRules->reasons();
  // Most refreshes do not concern the reasons, so an unchanged list is left alone. The test for
  // chips lets the first fill after a rebuild through.
  if (reasons == m_reasonsShown && !m_reasonChips.isEmpty()) return;
  m_reasonsShown = reasons;
  QLayout *flow = m_reasons->layout();
  // The chips stay where their reasons stay, so focus and the tapped control survive; a gone
  // one is released after the tap that removed it has finished.
  for (auto it = m_reasonChips.begin(); it != m_reasonChips.end();) {
    if (reasons.contains(it.key())) {
      ++it;
      continue;
    }
    // The chip lives on until the event loop deletes it, so it is hidden and taken out of the
    // layout at once. Its names are cleared too: if the same reason is added again before then, a
    // search by name must find the new chip and not this one.
    QWidget *gone = it.value();
    flow->removeWidget(gone);
    gone->hide();
    for (QObject *named : gone->findChildren<QObject *>()) named->setObjectName({});
    gone->setObjectName({});
    gone->deleteLater();
    it = m_reasonChips.erase(it);
  }
  for (const QString &reason : reasons) {
    // Gives null for a reason without a chip yet. Taking each chip out and adding it at the end,
    // over the whole list, leaves the chips in list order: with A and C shown and the list now A,
    // B, C, a chip is made for B and C moves behind it.
    QWidget *chip = m_reasonChips.value(reason);
    if (!chip) m_reasonChips.insert(reason, chip = makeReasonChip(reason));
    flow->removeWidget(chip);
    flow->addWidget(chip);  // in the list's order
    // The last reason cannot go.
    if (auto *remove =
            chip->findChild<GlassIconButton *>(QStringLiteral("remove-reason-") + reason))
      remove->setVisible(reasons.size() > 1);
  }
}

// Builds the new list by walking the fixed order instead of appending, so the result does not
// depend on the order of taps. The toggled method follows the switch, and the others stay as they
// are: with cash and card on, switching card off leaves cash alone. The result is stored even when
// it is empty.
void BusinessSettingsScreen::toggleMethod(const QString &method, bool on) {
  const QList<QString> current = methods();
  QList<QString> next;
  for (const QString &known : BusinessSettings::paymentMethodOrder())
    if (known == method ? on : current.contains(known)) next.append(known);
  m_pendingMethods = next;
  refresh();
}

// The draft is changed by copying its fields, editing the copy and making a new BillSettings. The
// numbers in that copy are those from seeding, not the typed ones, which saving reads from the
// fields.
void BusinessSettingsScreen::setRuleFlag(const char *rule, bool on) {
  BillSettings::Fields fields = m_pendingRules->data();
  ruleFlag(fields, rule) = on;
  m_pendingRules = BillSettings(std::move(fields));
  refresh();
}

// Changes only the draft; the server gets the list with the next save of the rules. Reached from
// the button and from submitting the field, so both follow the same limits in withReason.
void BusinessSettingsScreen::addReason() {
  BillSettings::Fields fields = m_pendingRules->data();
  fields.reasons = bill_rules_form::withReason(fields.reasons, m_fields.newReason->text());
  m_pendingRules = BillSettings(std::move(fields));
  // A refused entry is simply dropped.
  m_fields.newReason->setText({});
  refresh();
}

void BusinessSettingsScreen::removeReason(const QString &reason) {
  BillSettings::Fields fields = m_pendingRules->data();
  // The last reason stays: a bill needs one to offer.
  if (fields.reasons.size() <= 1) return;
  // The reason may refer to the copy held by the tapped control's own handler. It stays valid
  // through refresh because the chip is released with deleteLater and not deleted on the spot.
  fields.reasons.removeOne(reason);
  m_pendingRules = BillSettings(std::move(fields));
  refresh();
}

// Takes a guarded pointer instead of using this, since the screen can close during the request; it
// must be tested again after the wait, before any member is used. The busy flag is set before the
// wait and shared with the rules save, so only one of the two runs at a time.
QCoro::Task<> BusinessSettingsScreen::savePaymentsFromForm(QPointer<BusinessSettingsScreen> self) {
  if (!self || self->m_busy) co_return;
  self->m_busy = true;
  self->refresh();
  // Taken as copies, so switches moved during the request do not change what is being sent.
  const QList<QString> methods = self->methods();
  const bool split = self->split();
  StateScope &scope = self->m_scope;
  std::optional<AppError> error =
      co_await scope.read<BusinessSettingsNotifier>().savePayments(methods, split);
  if (!self) co_return;
  self->m_busy = false;
  // On success the notifier already holds the server's answer, so dropping the edits makes the
  // form show it. On failure they stay, and the user can try again. This and the busy flag must be
  // settled before refresh, which reads both.
  if (!error) {
    self->m_pendingMethods.reset();
    self->m_pendingSplit.reset();
  }
  self->refresh();
  const Translations &texts = scope.read<Translations>();
  toastOutcome(self, error, texts, texts.text(TextKey(u"common.saved")));
}

QCoro::Task<> BusinessSettingsScreen::saveBillRulesFromForm(QPointer<BusinessSettingsScreen> self) {
  if (!self || self->m_busy) co_return;
  BillSettings::Fields fields = self->m_pendingRules->data();
  // Typed in any digits.
  const auto typed = [](const GlassTextField *field) { return latinDigits(field->text()); };
  // wholeNumberOf accepts only the digits 0 to 9, so the text has to pass through latinDigits
  // first; otherwise a number in another script would be saved as 0. The values go into a copy of
  // the draft, and the fields keep their text if the save fails.
  fields.servicePct = bill_rules_form::wholeNumberOf(typed(self->m_fields.servicePct));
  fields.managerMaxDiscountPct =
      bill_rules_form::wholeNumberOf(typed(self->m_fields.maxDiscountPct));
  fields.maxWriteoff = parseMoneyInput(typed(self->m_fields.maxWriteoff));
  fields.autoWriteoffUpTo = parseMoneyInput(typed(self->m_fields.autoWriteoff));
  const BillSettings rules(std::move(fields));
  self->m_busy = true;
  self->refresh();
  StateScope &scope = self->m_scope;
  std::optional<AppError> error =
      co_await scope.read<BusinessSettingsNotifier>().saveBillRules(rules);
  if (!self) co_return;
  self->m_busy = false;
  if (!error) {
    // The card seeds again from the saved settings.
    self->m_pendingRules.reset();
    self->m_seededWhileLoading = false;
  }
  // With the draft gone, this seeds the fields from the saved settings, so they show the stored
  // form of each number. After a failure the draft is still there, and the fields are not touched.
  self->refresh();
  const Translations &texts = scope.read<Translations>();
  toastOutcome(self, error, texts, texts.text(TextKey(u"common.saved")));
}

QCoro::Task<> BusinessSettingsScreen::toggleManagerDelegation(QPointer<BusinessSettingsScreen> self,
                                                              bool on) {
  if (!self) co_return;
  // The list replaces the manager's rights as a whole: one entry when switched on, none when
  // switched off.
  QList<QString> manager;
  if (on) manager.append(kDelegated);
  StateScope &scope = self->m_scope;
  std::optional<AppError> error =
      co_await scope.read<BusinessSettingsNotifier>().setManagerDelegation(manager);
  if (!self) co_return;
  // Runs on failure as well: the settings are then unchanged, and this puts the tapped switch back
  // in line with them.
  self->refresh();
  const Translations &texts = scope.read<Translations>();
  const TextKey done = on ? TextKey(u"settings.delegated") : TextKey(u"settings.undelegated");
  toastOutcome(self, error, texts, texts.text(done));
}
