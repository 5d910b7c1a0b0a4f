/*
 * Runs the password change form, from live checks of the input to the call that changes the
 * password. Each edit goes to refresh(), which recomputes the rule rows, the error block and
 * whether the button can be tapped. A change of sign-in state or language goes to retranslate(),
 * which rewrites the texts and ends in refresh() as well. submit() marks the form busy, waits for
 * AuthNotifier and shows the error if there is one. What happens after a success is left to the
 * notifier's state, as nothing here leaves the screen.
 */
#include "features/auth_screens/change_password_screen.h"

#include "core/api/error_message.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/password_rules.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"
#include "features/auth_screens/sign_in_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kChangeMaxWidth = 440;
constexpr QRgb kRuleMetColour = 0xFF2FB67C;

// None means that the change was not forced, which the screen takes as being opened from the
// profile.
std::optional<PasswordChangeReason> reasonOf(const AuthState &state) {
  if (const auto *forced = std::get_if<AuthMustChangePassword>(&state)) return forced->reason();
  return std::nullopt;
}
}  // namespace

ChangePasswordScreen::ChangePasswordScreen(StateScope &scope, QWidget *parent)
    : SignInPage(kChangeMaxWidth, parent),
      m_translations(scope.read<Translations>()),
      m_auth(scope.read<AuthNotifier>()) {
  auto *backRow = new QHBoxLayout;
  m_back = new GlassBackButton({});
  backRow->addWidget(m_back);
  backRow->addStretch(1);
  column()->addLayout(backRow);
  column()->addWidget(spacer(16));
  m_title = makeText(TextRole::headlineLarge, Tone::text);
  column()->addWidget(m_title);
  column()->addWidget(spacer(8));
  m_reason = makeText(TextRole::bodyLarge, Tone::secondary);
  column()->addWidget(m_reason);
  column()->addWidget(spacer(24));
  column()->addWidget(panelSurface());

  m_current = new GlassTextField({}, QStringLiteral("key_rounded"));
  m_current->setObscure(true);
  panel()->addWidget(m_current);
  panel()->addWidget(spacer(12));
  m_new = new GlassTextField({}, QStringLiteral("lock_rounded"));
  m_new->setObscure(true);
  panel()->addWidget(m_new);
  panel()->addWidget(spacer(12));
  m_repeat = new GlassTextField({}, QStringLiteral("lock_reset_rounded"));
  m_repeat->setObscure(true);
  panel()->addWidget(m_repeat);
  panel()->addWidget(spacer(12));

  // The rows' pointers hold nothing until this loop fills them. Their meaning comes from their
  // index, which retranslate() and refresh() must use alike.
  for (RuleRow &rule : m_rules) {
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    rule.icon = new SignInIcon(QStringLiteral("radio_button_unchecked_rounded"), 18,
                               [](const GlassPalette &p) { return p.textSecondary; });
    rule.label = makeText(TextRole::bodySmall, Tone::secondary);
    row->addWidget(rule.icon, 0, Qt::AlignVCenter);
    row->addWidget(rule.label, 1);
    panel()->addLayout(row);
  }

  m_errorBlock = new QWidget;
  auto *errorLayout = new QVBoxLayout(m_errorBlock);
  errorLayout->setContentsMargins(0, 16, 0, 0);
  m_error = makeText(TextRole::bodyMedium, Tone::error);
  errorLayout->addWidget(m_error);
  panel()->addWidget(m_errorBlock);
  setTransient(m_errorBlock);

  panel()->addWidget(spacer(24));
  m_submit = new GlassButton({}, GlassButtonVariant::primary);
  m_submit->setIcon(QStringLiteral("check_rounded"));
  m_submit->setExpand(true);
  m_submit->setLarge(true);
  panel()->addWidget(m_submit);
  panel()->addWidget(spacer(12));
  m_othersOut = makeText(TextRole::bodySmall, Tone::secondary, Qt::AlignHCenter);
  panel()->addWidget(m_othersOut);

  // Capturing this reference reaches the notifier itself, not the local name, so the handler stays
  // valid after the constructor returns and does not depend on the screen.
  AuthNotifier &auth = m_auth;
  connect(m_back, &Pressable::tapped, this, [&auth] { auth.backToLogin(); });
  for (GlassTextField *field : {m_current, m_new, m_repeat})
    connect(field->input(), &QLineEdit::textChanged, this, [this] { refresh(); });
  // Enter walks through the fields in order and submits from the last one, under the same
  // condition as the button.
  connect(m_current, &GlassTextField::submitted, this, [this] { m_new->input()->setFocus(); });
  connect(m_new, &GlassTextField::submitted, this, [this] { m_repeat->input()->setFocus(); });
  connect(m_repeat, &GlassTextField::submitted, this, [this] {
    if (canSubmit()) submit();
  });
  connect(m_submit, &Pressable::tapped, this, [this] {
    if (canSubmit()) submit();
  });
  connect(&m_auth, &NotifierBase::changed, this, [this] { retranslate(); });
  connect(&m_translations, &Translations::changed, this, [this] { retranslate(); });
  // The widgets were made with empty texts, so this gives them their first words and the rows and
  // button their first state. It must follow the creation of every widget it touches.
  retranslate();
  setFocusProxy(m_current->input());
}

// The address is needed for the rule about the e-mail name. Both a forced change and a normal
// session carry a user; in any other state the rules get an empty address.
QString ChangePasswordScreen::userEmail() const {
  if (const auto *forced = std::get_if<AuthMustChangePassword>(&m_auth.value()))
    return forced->user().email();
  if (const auto *signedIn = std::get_if<AuthSignedIn>(&m_auth.value()))
    return signedIn->user().email();
  return {};
}

// A row outside 0 to 2 answers false instead of reading past the array. The answer is as of the
// last refresh().
bool ChangePasswordScreen::ruleHolds(int row) const {
  return row >= 0 && row < 3 && m_rules[row].holds;
}

// Reads the fields afresh and not the stored rule flags, so it is right even between refreshes.
// The current password only has to be present; whether it is correct is known after the call.
bool ChangePasswordScreen::canSubmit() const {
  const QString next = m_new->text();
  return !m_busy && PasswordRules(next, userEmail()).valid() && !next.isEmpty() &&
         next == m_repeat->text() && !m_current->text().isEmpty();
}

void ChangePasswordScreen::retranslate() {
  const std::optional<PasswordChangeReason> reason = reasonOf(m_auth.value());
  // Reached from the profile there is no way back to the sign-in.
  m_back->setVisible(reason.has_value());
  m_back->setTooltipText(m_translations.text(TextKey(u"common.back")));
  m_title->setText(m_translations.text(TextKey(u"auth.change.title")));
  m_reason->setText(reason == PasswordChangeReason::expired
                        ? m_translations.text(TextKey(u"auth.change.reason_expired"))
                        : m_translations.text(TextKey(u"auth.change.reason_first")));
  // Only a first sign-in asks for a temporary password; an expired one and a change from the
  // profile ask for the current one.
  m_current->setHint(reason == PasswordChangeReason::firstLogin
                         ? m_translations.text(TextKey(u"auth.change.temporary"))
                         : m_translations.text(TextKey(u"auth.change.current")));
  m_new->setHint(m_translations.text(TextKey(u"auth.change.new")));
  m_repeat->setHint(m_translations.text(TextKey(u"auth.change.repeat")));
  m_rules[0].label->setText(m_translations.text(TextKey(u"auth.change.rule_length")));
  m_rules[1].label->setText(m_translations.text(TextKey(u"auth.change.rule_email")));
  m_rules[2].label->setText(m_translations.text(TextKey(u"auth.change.rule_match")));
  m_submit->setLabel(m_translations.text(TextKey(u"auth.change.submit")));
  m_othersOut->setText(m_translations.text(TextKey(u"auth.change.others_out")));
  refresh();
}

void ChangePasswordScreen::refresh() {
  const QString next = m_new->text();
  const PasswordRules rules(next, userEmail());
  m_rules[0].holds = rules.length;
  m_rules[1].holds = rules.emailName;
  // Two empty fields are equal, so without the first test the match rule would be ticked on an
  // untouched form.
  m_rules[2].holds = !next.isEmpty() && next == m_repeat->text();
  for (RuleRow &rule : m_rules) {
    if (rule.holds)
      rule.icon->setIcon(QStringLiteral("check_circle_rounded"), [](const GlassPalette &p) {
        // The green passes through the palette's readable() and is not used as it stands.
        return p.readable(QColor::fromRgba(kRuleMetColour));
      });
    else
      rule.icon->setIcon(QStringLiteral("radio_button_unchecked_rounded"),
                         [](const GlassPalette &p) { return p.textSecondary; });
    setTone(rule.label, rule.holds ? Tone::text : Tone::secondary);
  }
  m_errorBlock->setVisible(m_errorText.has_value());
  m_error->setText(m_errorText.value_or(QString()));
  // The busy flag counts here too, so refresh() has to run after each change of it for the button
  // to follow.
  m_submit->setTapEnabled(canSubmit());
}

QCoro::Task<> ChangePasswordScreen::submit() {
  // The method is public and can be called without the button, so the condition is tested again.
  if (!canSubmit()) co_return;
  // Set before the wait, so that a second Enter or tap during the call finds canSubmit() false and
  // does not send the change twice.
  m_busy = true;
  m_errorText.reset();
  refresh();
  // A new sign-in state may remove the screen during the wait. Members may be touched afterwards
  // only if this pointer is still set.
  const QPointer<ChangePasswordScreen> shown(this);
  AuthNotifier &auth = m_auth;
  const std::optional<AppError> error =
      co_await auth.changePassword(m_current->text(), m_new->text());
  if (!shown) co_return;
  // Cleared on failure as well as success, or the form would stay locked after a wrong password.
  m_busy = false;
  if (error)
    m_errorText = errorMessage(*error, m_translations);
  else
    m_errorText.reset();
  refresh();
}
