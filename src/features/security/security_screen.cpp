/*
 * Keeps the two-factor page in a few fields (password, codes, set-up, busy flag, error) and
 * rebuilds the body from them and from the server's status. Each request follows one path: check
 * the input, set m_busy, await the repository, check that the page still exists, store the
 * outcome, rebuild. When the server's state has changed, or its answer shows that the known status
 * is stale, the status is invalidated last, and its change signal leads back to rebuildBody. The
 * form widgets are disposable, so whatever must survive a rebuild belongs in the fields.
 */
#include "features/security/security_screen.h"

#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/confirm_action.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/loading_view.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/toast.h"
#include "features/security/one_time_code_field.h"
#include "features/security/otpauth_link.h"
#include "features/security/security_error_banner.h"
#include "features/security/security_page_column.h"
#include "features/security/security_page_frame.h"
#include "features/security/totp_repository.h"
#include "features/security/totp_status.h"
#include "features/security/totp_texts.h"
#include "features/security/two_factor_disable_panel.h"
#include "features/security/two_factor_enabled_notice.h"
#include "features/security/two_factor_setup_panel.h"
#include "features/security/two_factor_status_card.h"
#include "shell/refresh_with_toast.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kSecurityPartGap = 24;
constexpr int kSecurityErrorGap = 16;
constexpr int kSecurityButtonGap = 16;
}  // namespace

// Holding m_status for the page's lifetime matters: the provider keeps just a weak pointer, and
// its invalidate reaches the notifier only while somebody owns it.
SecurityScreen::SecurityScreen(StateScope &scope, QWidget *parent)
    : KitWidget(parent),
      m_scope(scope),
      m_repository(scope.read<TotpRepository>()),
      m_status(scope.read<TotpEnabledProvider>().watch()),
      m_layout(new QVBoxLayout(this)) {
  setObjectName(routeName(AppRoute::SecurityRoute));
  m_layout->setContentsMargins(0, 0, 0, 0);
  connect(m_status.get(), &NotifierBase::changed, this, [this] { rebuildBody(); });
  // The title and the body's labels are fixed texts taken at build time, so a language change
  // rebuilds the scaffold too, not just the body.
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { buildScaffold(); });
  buildScaffold();
}

SecurityScreen::~SecurityScreen() = default;

void SecurityScreen::buildScaffold() {
  const Translations &translations = m_scope.read<Translations>();
  m_bodyLayout = newRebuiltBody(QStringLiteral("securityBody"), &m_body);
  // The former content belonged to the previous body. With m_shown null, rebuildBody neither
  // retires it nor looks for the focus in it.
  m_shown = nullptr;

  PageScaffoldFields fields;
  fields.title = translations.text(TextKey(u"security.title"));
  fields.onRefresh = [this] { return refreshTotpStatus(); };
  // Must come before rebuildBody, which uses the new m_scaffold to set the pull and to reveal the
  // error.
  m_scaffold = placeBackPage(this, m_layout, m_scaffold, translations, std::move(fields), m_body);
  rebuildBody();
}

// Rebuilds only when the palette differs from the one the body was built with, so other kit
// changes leave the fields alone. m_builtWith is empty until the first rebuildBody, which makes an
// earlier call skip the rebuild.
void SecurityScreen::kitChanged() {
  // The status card's icon takes its colour when built.
  if (m_builtWith && *m_builtWith != glass()) rebuildBody();
  KitWidget::kitChanged();
}

// Replaces the whole body according to the status: a spinner while loading, a retry view on
// failure, else the card, the notice, the form and the error. Callers change the state fields
// first, then call this.
void SecurityScreen::rebuildBody() {
  if (!m_bodyLayout) return;
  // A field that had the focus gets it back in the new body.
  const QWidget *focused = QApplication::focusWidget();
  QString focusName;
  // The focus sits on the inner line edit, while the object name is on the GlassTextField around
  // it, hence the parent's name.
  if (focused && m_shown && m_shown->isAncestorOf(focused) && focused->parentWidget())
    focusName = focused->parentWidget()->objectName();
  // The old body may hold the control whose signal led here: it goes once that is over.
  if (m_shown) {
    // Deletion waits for the event loop, so the old body is hidden now to keep it from showing
    // beside the new one.
    m_shown->hide();
    m_shown->deleteLater();
  }
  m_builtWith = glass();
  // A QPointer clears itself only when its widget is destroyed, which deleteLater postpones.
  // Without these resets, refreshControls and the accessors would still reach the retired widgets.
  m_statusCard = nullptr;
  m_notice = nullptr;
  m_startPassword = nullptr;
  m_startButton = nullptr;
  m_setupPanel = nullptr;
  m_disablePanel = nullptr;
  m_errorBanner = nullptr;
  m_errorState = nullptr;

  const Translations &translations = m_scope.read<Translations>();
  const AsyncValue<bool> &status = m_status->value();
  // The order of the tests counts: error() is dereferenced only when the status is neither loading
  // nor holding a value.
  if (status.isLoading()) {
    m_shown = centredInBody(new ProgressSpinner);
  } else if (!status.hasValue()) {
    StateScope &scope = m_scope;
    // A status that could not be read: the offline mark, not the one of a refusal.
    auto *failed = new EmptyState(QStringLiteral("cloud_off_rounded"),
                                  totpErrorMessage(*status.error(), translations), std::nullopt,
                                  translations.text(TextKey(u"common.retry")),
                                  [&scope] { retryTotpStatus(scope); });
    m_errorState = failed;
    m_shown = failed;
  } else {
    const bool enabled = *status.valueOrNull();
    auto *page = new SecurityPageColumn;
    QVBoxLayout *column = page->column();
    // Built inside the page, so the section's footer takes the window's colours.
    m_statusCard = new TwoFactorStatusCard(enabled, glass().textSecondary, translations, this);
    column->addWidget(m_statusCard);
    // After a successful enable the flag is set before the status has been read again, so the
    // notice waits until the status itself says enabled.
    if (enabled && m_justEnabled) {
      column->addSpacing(kSecurityPartGap);
      m_notice = new TwoFactorEnabledNotice(translations);
      column->addWidget(m_notice);
    }
    column->addSpacing(kSecurityPartGap);
    column->addWidget(buildForm(enabled));
    if (m_error) {
      column->addSpacing(kSecurityErrorGap);
      m_errorBanner = new SecurityErrorBanner(*m_error);
      column->addWidget(m_errorBanner);
    }
    m_shown = page;
  }
  m_bodyLayout->addWidget(m_shown, 1);
  // Only a read status is refreshed by a pull; loading or failed, the page has its own way on.
  if (PullToRefresh *pull = m_scaffold ? m_scaffold->pullToRefresh() : nullptr)
    pull->setOffered(!status.isLoading() && status.hasValue());
  revealWhenLaidOut(this, m_scaffold, m_errorBanner);
  // If the new body has another form, the name finds nothing and the focus is left as it is. For
  // example, "startPassword" has no match once the disable panel is shown.
  if (!focusName.isEmpty())
    if (auto *field = m_shown->findChild<GlassTextField *>(focusName)) field->setFocus();
}

// Picks one of three forms. An enabled status wins over a set-up still held in m_setup, and
// without either the password form is shown. The forms receive the stored texts and report edits
// back, so typed input survives the next rebuild.
QWidget *SecurityScreen::buildForm(bool enabled) {
  const Translations &translations = m_scope.read<Translations>();
  if (enabled) {
    TwoFactorDisablePanel::Actions actions;
    actions.onDisable = [this] { disableTotp(); };
    actions.onChanged = [this](const QString &password, const QString &code) {
      m_password = password;
      m_disableCode = code;
    };
    m_disablePanel = new TwoFactorDisablePanel(m_password, m_disableCode, m_busy,
                                               std::move(actions), translations);
    return m_disablePanel;
  }
  if (m_setup) {
    TwoFactorSetupPanel::Actions actions;
    actions.onEnable = [this] { enableTotp(); };
    actions.onCancel = [this] { cancelTotpSetup(); };
    actions.onOpenLink = [this] { openTotpLink(); };
    actions.onCopySecret = [this] { copyTotpSecret(); };
    actions.onChanged = [this](const QString &code) { m_setupCode = code; };
    m_setupPanel =
        new TwoFactorSetupPanel(*m_setup, m_setupCode, m_busy, std::move(actions), translations);
    return m_setupPanel;
  }
  // Form A: the current password starts the set-up.
  auto *form = new QWidget;
  auto *layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_startPassword = new GlassTextField(translations.text(TextKey(u"security.password_to_start")),
                                       QStringLiteral("lock_rounded"));
  // rebuildBody gives the focus back by this name, so it must stay the same from one build to the
  // next.
  m_startPassword->setObjectName(QStringLiteral("startPassword"));
  m_startPassword->setObscure(true);
  // Set before textChanged is connected, so restoring the text doesn't run the handler.
  m_startPassword->setText(m_password);
  connect(m_startPassword->input(), &QLineEdit::textChanged, this, [this](const QString &text) {
    m_password = text;
    refreshControls();
  });
  connect(m_startPassword, &GlassTextField::submitted, this, [this] { startTotpSetup(); });
  layout->addWidget(m_startPassword);
  layout->addSpacing(kSecurityButtonGap);
  m_startButton =
      new GlassButton(translations.text(TextKey(u"security.start")), GlassButtonVariant::primary);
  m_startButton->setIcon(QStringLiteral("shield_rounded"));
  m_startButton->setLarge(true);
  m_startButton->setExpand(true);
  connect(m_startButton, &Pressable::tapped, this, [this] { startTotpSetup(); });
  layout->addWidget(m_startButton);
  // Gives the new button its first state from the restored password and m_busy, as no signal has
  // done so yet.
  refreshControls();
  return form;
}

// Updates the present controls in place, so typing doesn't cost a rebuild. Pointers of forms not
// shown are null and skipped.
void SecurityScreen::refreshControls() {
  if (m_startButton) m_startButton->setTapEnabled(!m_busy && !m_password.isEmpty());
  if (m_setupPanel) m_setupPanel->setBusy(m_busy);
  if (m_disablePanel) m_disablePanel->setBusy(m_busy);
}

// Keeps the stored code and the visible field equal. With no panel shown, the stored value is
// enough, as the next build reads it.
void SecurityScreen::setSetupCode(const QString &code) {
  m_setupCode = code;
  if (m_setupPanel) m_setupPanel->codeField()->setText(code);
}

void SecurityScreen::setDisableCode(const QString &code) {
  m_disableCode = code;
  if (m_disablePanel) m_disablePanel->codeField()->setText(code);
}

// Both password fields share m_password, but buildForm creates at most one of them at a time.
void SecurityScreen::setPassword(const QString &password) {
  m_password = password;
  if (m_startPassword) m_startPassword->setText(password);
  if (m_disablePanel) m_disablePanel->passwordField()->setText(password);
}

QCoro::Task<> SecurityScreen::startTotpSetup() {
  // Submitting the field calls this directly, past the button's disabled state, so the conditions
  // are tested again here.
  if (m_busy || m_password.isEmpty()) co_return;
  m_busy = true;
  m_error.reset();
  m_justEnabled = false;
  rebuildBody();
  // The page may be closed while the request runs. After each co_await this pointer is tested
  // before any member is touched.
  const QPointer<SecurityScreen> shown(this);
  TotpRepository &repository = m_repository;
  const QString password = m_password;
  Result<TotpSetup> result = co_await repository.setup(password);
  if (!shown) co_return;
  m_busy = false;
  if (const TotpSetup *setup = result.value()) {
    m_setup = *setup;
    // The password is dropped once the secret has arrived. After a failure it stays in the field
    // for another try.
    setPassword(QString());
    m_error.reset();
  } else {
    m_setup.reset();
    m_error = totpErrorMessage(*result.error(), m_scope.read<Translations>());
  }
  rebuildBody();
  // This refusal proves the shown status out of date. Reading it again leads to the disable panel,
  // and m_error is kept, so the reason still appears there.
  if (const AppError *error = result.error(); error && isTotpAlreadyEnabled(*error))
    m_scope.read<TotpEnabledProvider>().invalidate();
}

QCoro::Task<> SecurityScreen::enableTotp() {
  if (m_busy || m_setupCode.size() != OneTimeCodeField::kLength) co_return;
  m_busy = true;
  m_error.reset();
  // The old error goes as the new request starts, not when it ends.
  if (m_errorBanner) m_errorBanner->hide();
  // The set-up panel stays in place during the request, and only its busy state changes.
  refreshControls();
  const QPointer<SecurityScreen> shown(this);
  TotpRepository &repository = m_repository;
  const QString code = m_setupCode;
  const Result<std::monostate> result = co_await repository.enable(code);
  if (!shown) co_return;
  m_busy = false;
  // The code is cleared whatever the outcome, so another try needs a newly typed one.
  setSetupCode(QString());
  const AppError *error = result.error();
  if (!error) {
    m_setup.reset();
    m_justEnabled = true;
  } else {
    m_error = totpErrorMessage(*error, m_scope.read<Translations>());
    // Other errors keep the set-up, so the same secret can be tried with a new code. Once
    // two-factor is already on, this set-up is of no further use.
    if (isTotpAlreadyEnabled(*error)) m_setup.reset();
  }
  rebuildBody();
  if (!error) showToast(this, m_scope.read<Translations>().text(TextKey(u"security.enabled")));
  if (!error || isTotpAlreadyEnabled(*error)) m_scope.read<TotpEnabledProvider>().invalidate();
}

// Purely local: no request is sent. The code is cleared directly because the rebuild replaces the
// panel that showed it.
void SecurityScreen::cancelTotpSetup() {
  m_setup.reset();
  m_error.reset();
  m_setupCode.clear();
  rebuildBody();
}

// Asks for confirmation before anything is sent, so the page can vanish at either of two waits and
// is checked after both. A refusal of the question leaves the state untouched.
QCoro::Task<> SecurityScreen::disableTotp() {
  if (m_busy || m_password.isEmpty() || m_disableCode.size() != OneTimeCodeField::kLength)
    co_return;
  const QPointer<SecurityScreen> shown(this);
  const Translations &translations = m_scope.read<Translations>();
  const QString label = translations.text(TextKey(u"security.disable"));
  const QString title = translations.text(TextKey(u"security.disable_confirm_title"));
  const QString message = translations.text(TextKey(u"security.disable_confirm_body"));
  const bool confirmed = co_await confirmAction(this, label, title, message);
  if (!shown || !confirmed) co_return;
  // The fields may have changed while the question was open.
  if (m_busy) co_return;
  m_busy = true;
  m_error.reset();
  rebuildBody();
  TotpRepository &repository = m_repository;
  // Read after the question was answered, so the request carries what the fields hold at that
  // moment.
  const QString password = m_password;
  const QString code = m_disableCode;
  const Result<std::monostate> result = co_await repository.disable(password, code);
  if (!shown) co_return;
  m_busy = false;
  // The code is cleared on success and failure alike, while the password is cleared only on
  // success. After a wrong code, just the code has to be typed again.
  setDisableCode(QString());
  if (const AppError *error = result.error()) {
    m_error = totpErrorMessage(*error, m_scope.read<Translations>());
  } else {
    setPassword(QString());
    m_justEnabled = false;
  }
  rebuildBody();
  if (!result.error()) {
    showToast(this, m_scope.read<Translations>().text(TextKey(u"security.disabled")));
    // Until this reload the status still says enabled, so the rebuild above shows the disable
    // panel once more.
    m_scope.read<TotpEnabledProvider>().invalidate();
  }
}

void SecurityScreen::copyTotpSecret() {
  if (!m_setup) return;
  // The raw secret: apps take it without the reading blanks.
  QGuiApplication::clipboard()->setText(m_setup->secret());
  showToast(this, m_scope.read<Translations>().text(TextKey(u"security.secret_copied")));
}

// Reports only a failure to open the link; on success the page shows nothing.
void SecurityScreen::openTotpLink() {
  if (!m_setup) return;
  if (!openOtpauthLink(m_setup->otpauthUrl()))
    showToast(this, m_scope.read<Translations>().text(TextKey(u"security.open_failed")), true);
}

QCoro::Task<> SecurityScreen::refreshTotpStatus() {
  // The coroutine's own share keeps the notifier alive during the reload, even if the page
  // releases m_status meanwhile.
  const std::shared_ptr<TotpStatusNotifier> status = m_status;
  co_await refreshWithToast(this, m_scope.read<Translations>(), status->reload());
}
