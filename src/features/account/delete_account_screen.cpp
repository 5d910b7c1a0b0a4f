/*
 * Builds and runs the form that deletes the signed-in user's account. A change of language
 * replaces the whole scaffold, while a change of user or two-factor status replaces just the body,
 * which shows a retry page, a spinner or the form. The typed password, code and last error live in
 * the screen, so they carry over from one form to the next. Submitting checks the input, asks for
 * confirmation, then sends the request with the busy flag set; a failure clears the credentials
 * and rebuilds the form with the error.
 */
#include "features/account/delete_account_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/confirm_action.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/loading_view.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "features/account/deletion_controller.h"
#include "features/account/deletion_credentials.h"
#include "features/account/deletion_fields.h"
#include "features/account/deletion_info_card.h"
#include "features/security/one_time_code_field.h"
#include "features/security/security_page_frame.h"
#include "features/security/totp_status.h"

#include <QVBoxLayout>

namespace {
constexpr int kAccountPartGap = 24;

bool roleHasTotp(const std::optional<AppUser> &user) {
  return user && (user->role() == Role::owner || user->role() == Role::manager);
}

// Puts the page that replaces this one in its place: the router drops the top page and
// opens the company's deletion, whose guard admits owners only.
void replaceWithDeleteCompany(Navigator *navigator) {
  if (!navigator) return;
  navigator->pop();
  navigator->push(AppRoute::DeleteCompanyRoute);
}
}  // namespace

DeleteAccountScreen::DeleteAccountScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this)) {
  setObjectName(routeName(AppRoute::DeleteAccountRoute));
  m_layout->setContentsMargins(0, 0, 0, 0);
  // Without a watched status totpOn() answers false, so other roles, or no user at all, get the
  // form at once and need no code.
  if (roleHasTotp(scope.read<CurrentUserNotifier>().value())) {
    m_status = scope.read<TotpEnabledProvider>().watch();
    connect(m_status.get(), &NotifierBase::changed, this, [this] { rebuildBody(); });
  }
  listen(scope.read<CurrentUserNotifier>(), this,
         [this](const std::optional<AppUser> &) { rebuildBody(); });
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { buildScaffold(); });
  buildScaffold();
}

DeleteAccountScreen::~DeleteAccountScreen() = default;

// Three answers: false when no status is watched, the value when it is known, and none while it
// loads or has failed; rebuildBody tells the last two apart by hasError.
std::optional<bool> DeleteAccountScreen::totpOn() const {
  if (!m_status) return false;
  if (const bool *on = m_status->value().valueOrNull()) return *on;
  return std::nullopt;
}

bool DeleteAccountScreen::canSubmitAccountDeletion(bool totpOn) const {
  return !m_busy && !m_password.isEmpty() &&
         (!totpOn || m_code.size() == OneTimeCodeField::kLength);
}

void DeleteAccountScreen::buildScaffold() {
  const Translations &translations = m_scope.read<Translations>();
  m_bodyLayout = newRebuiltBody(QStringLiteral("deleteAccountBody"), &m_body);
  // The old page belongs to the previous body, so it is forgotten here and rebuildBody does not
  // take it for part of the new one.
  m_shown = nullptr;
  PageScaffoldFields fields;
  fields.title = translations.text(TextKey(u"account_delete.title"));
  m_scaffold = placeBackPage(this, m_layout, m_scaffold, translations, std::move(fields), m_body);
  rebuildBody();
}

void DeleteAccountScreen::rebuildBody() {
  // The listeners are connected before the constructor's first buildScaffold, so a call that comes
  // too early ends here.
  if (!m_bodyLayout) return;
  if (m_shown) {
    // Hidden at once because deleteLater waits for the event loop; a direct delete could destroy a
    // button whose own callback led to this rebuild.
    m_shown->hide();
    m_shown->deleteLater();
  }
  // The old widgets still exist until the deferred delete, so these pointers are cleared by hand,
  // or refreshButton could act on the outgoing button.
  m_passwordField = nullptr;
  m_codeField = nullptr;
  m_errorBanner = nullptr;
  m_submit = nullptr;
  m_errorState = nullptr;
  const Translations &translations = m_scope.read<Translations>();
  const std::optional<bool> on = totpOn();
  if (!on && m_status && m_status->value().hasError()) {
    StateScope &scope = m_scope;
    // A status that could not be read: the offline mark, not the one of a refusal.
    m_errorState = new EmptyState(QStringLiteral("cloud_off_rounded"),
                                  errorMessage(*m_status->value().error(), translations),
                                  std::nullopt, translations.text(TextKey(u"common.retry")),
                                  [&scope] { retryTotpStatus(scope); });
    m_shown = m_errorState;
  } else if (!on) {
    m_shown = centredInBody(new ProgressSpinner);
  } else {
    auto *page = new DeletionPageBody;
    QVBoxLayout *column = page->column();
    column->addWidget(new DeletionInfoCard(
        {{QStringLiteral("person_remove_rounded"), QColor::fromRgba(tokens::colour::danger),
          translations.text(TextKey(u"account_delete.deleted_title")),
          translations.text(TextKey(u"account_delete.deleted_body"))},
         {QStringLiteral("receipt_long_rounded"), QColor::fromRgba(tokens::colour::info),
          translations.text(TextKey(u"account_delete.kept_title")),
          translations.text(TextKey(u"account_delete.kept_body"))}}));
    column->addSpacing(kAccountPartGap);
    DeletionCredentialInput input;
    // The form works on the screen's own strings, which is how typed text outlasts a page rebuilt
    // for a new language or status.
    input.password = &m_password;
    input.code = &m_code;
    input.totpOn = *on;
    input.error = m_error;
    input.submitLabel = translations.text(TextKey(u"account_delete.submit"));
    input.onChanged = [this] { refreshButton(); };
    const bool withCode = *on;
    input.onSubmit = [this, withCode] { submitAccountDeletion(withCode); };
    const DeletionCredentialParts parts =
        addDeletionCredentials(column, this, translations, std::move(input));
    m_passwordField = parts.password;
    m_codeField = parts.code;
    m_errorBanner = parts.error;
    m_submit = parts.submit;
    m_shown = page;
    refreshButton();
  }
  m_bodyLayout->addWidget(m_shown, 1);
  revealWhenLaidOut(this, m_scaffold, m_errorBanner);
}

void DeleteAccountScreen::refreshButton() {
  if (!m_submit) return;
  const std::optional<bool> on = totpOn();
  m_submit->setTapEnabled(on && canSubmitAccountDeletion(*on));
}

QCoro::Task<> DeleteAccountScreen::submitAccountDeletion(bool totpOn) {
  if (!canSubmitAccountDeletion(totpOn)) co_return;
  const QPointer<DeleteAccountScreen> shown(this);
  const Translations &translations = m_scope.read<Translations>();
  const QString label = translations.text(TextKey(u"account_delete.submit"));
  const QString title = translations.text(TextKey(u"account_delete.confirm_title"));
  const QString message = translations.text(TextKey(u"account_delete.confirm_body"));
  const bool confirmed = co_await confirmAction(this, label, title, message);
  // The dialog may outlast the screen or let another submit start, so both are checked again;
  // `shown` comes first because m_busy may be read only while the screen exists.
  if (!shown || !confirmed || m_busy) co_return;
  m_busy = true;
  m_error.reset();
  // The old error goes as the new request starts, not when it ends.
  if (m_errorBanner) m_errorBanner->hide();
  refreshButton();
  DeletionController &controller = m_scope.read<DeletionController>();
  std::optional<QString> code;
  if (totpOn) code = m_code;
  // Copied into the coroutine's frame, so the request's arguments stay valid if the screen goes
  // away while it runs.
  const QString password = m_password;
  const std::optional<AppError> error = co_await controller.deleteAccount(code, password);
  // Success ends the session; the sign-in page replaces this one and busy stays set.
  if (!shown || !error) co_return;
  m_busy = false;
  m_password.clear();
  m_code.clear();
  m_error = errorMessage(*error, m_scope.read<Translations>());
  rebuildBody();
  // Last, since the pop may destroy this screen; the navigator is passed in, so nothing here
  // touches a member afterwards.
  if (isOwnerMustDeleteCompany(*error)) replaceWithDeleteCompany(Navigator::of(this));
}
