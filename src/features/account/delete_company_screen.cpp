/*
 * Schedules the deletion of the user's company, or calls off one already scheduled. rebuildBody
 * picks the page: the pending notice with its cancel button when the tenant has a due date,
 * otherwise the form, a retry page or a spinner, depending on the two-factor status. Typed text,
 * the last error and the busy flag live in the screen and outlast the pages. Both actions set
 * busy, drop the old error, await the controller and then, if the screen still exists, clear busy,
 * rebuild and show a toast on success. Scheduling first needs a matching slug, a password and a
 * confirmation.
 */
#include "features/account/delete_company_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/long_date.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/confirm_action.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/kit_text.h"
#include "design/loading_view.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/toast.h"
#include "features/account/deletion_controller.h"
#include "features/account/deletion_credentials.h"
#include "features/account/deletion_dates.h"
#include "features/account/deletion_fields.h"
#include "features/account/deletion_info_card.h"
#include "features/security/one_time_code_field.h"
#include "features/security/security_page_frame.h"
#include "features/security/totp_status.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kCompanyPartGap = 24;
constexpr int kCompanyFieldGap = 16;
constexpr int kCompanySlugGap = 12;
constexpr int kCompanyLabelGap = 8;

QColor deletionDanger() {
  return QColor::fromRgba(tokens::colour::danger);
}
}  // namespace

DeleteCompanyScreen::DeleteCompanyScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent),
      m_scope(scope),
      m_status(scope.read<TotpEnabledProvider>().watch()),
      m_layout(new QVBoxLayout(this)) {
  setObjectName(routeName(AppRoute::DeleteCompanyRoute));
  m_layout->setContentsMargins(0, 0, 0, 0);
  connect(m_status.get(), &NotifierBase::changed, this, [this] { rebuildBody(); });
  listen(scope.read<CurrentUserNotifier>(), this,
         [this](const std::optional<AppUser> &) { rebuildBody(); });
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { buildScaffold(); });
  buildScaffold();
}

DeleteCompanyScreen::~DeleteCompanyScreen() = default;

// With the slug north-shop, a typed " North-Shop " is trimmed and lower-cased to a match, while
// "north shop" is not. A code counts only when totpOn is set, and then needs the full kLength
// characters; nothing passes while a request is running.
bool DeleteCompanyScreen::canSubmitCompanyDeletion(const QString &tenantSlug, bool totpOn) const {
  // Both sides lower-cased: a slug stored with capitals still matches what the owner types.
  return !m_busy && m_slug.trimmed().toLower() == tenantSlug.toLower() && !m_password.isEmpty() &&
         (!totpOn || m_code.size() == OneTimeCodeField::kLength);
}

void DeleteCompanyScreen::buildScaffold() {
  const Translations &translations = m_scope.read<Translations>();
  m_bodyLayout = newRebuiltBody(QStringLiteral("deleteCompanyBody"), &m_body);
  m_shown = nullptr;
  PageScaffoldFields fields;
  fields.title = translations.text(TextKey(u"company_delete.title"));
  m_scaffold = placeBackPage(this, m_layout, m_scaffold, translations, std::move(fields), m_body);
  rebuildBody();
}

void DeleteCompanyScreen::rebuildBody() {
  if (!m_bodyLayout) return;
  if (m_shown) {
    m_shown->hide();
    m_shown->deleteLater();
  }
  // Stays null if the function returns below for want of a user, so the next rebuild does not
  // handle the old page again.
  m_shown = nullptr;
  m_pending = false;
  // Cleared now, since the old widgets live on until the event loop deletes them; refreshButtons
  // takes a non-null m_submit or m_cancel as the page on screen.
  m_infoCard = nullptr;
  m_slugField = nullptr;
  m_passwordField = nullptr;
  m_codeField = nullptr;
  m_errorBanner = nullptr;
  m_submit = nullptr;
  m_cancel = nullptr;
  m_errorState = nullptr;
  const std::optional<AppUser> &user = m_scope.read<CurrentUserNotifier>().value();
  if (!user) return;
  const Translations &translations = m_scope.read<Translations>();
  const AsyncValue<bool> &status = m_status->value();
  // The due date is tested first: a scheduled deletion can be cancelled without a code, so its
  // page need not wait for the two-factor status.
  if (user->tenant().deletionDueAt()) {
    m_pending = true;
    m_shown = buildPending();
  } else if (const bool *on = status.valueOrNull()) {
    m_shown = buildForm(user->tenant().slug(), *on);
  } else if (status.hasError()) {
    StateScope &scope = m_scope;
    // A status that could not be read: the offline mark, not the one of a refusal.
    m_errorState = new EmptyState(QStringLiteral("cloud_off_rounded"),
                                  errorMessage(*status.error(), translations), std::nullopt,
                                  translations.text(TextKey(u"common.retry")),
                                  [&scope] { retryTotpStatus(scope); });
    m_shown = m_errorState;
  } else {
    m_shown = centredInBody(new ProgressSpinner);
  }
  m_bodyLayout->addWidget(m_shown, 1);
  revealWhenLaidOut(this, m_scaffold, m_errorBanner);
}

QWidget *DeleteCompanyScreen::buildForm(const QString &tenantSlug, bool totpOn) {
  const Translations &translations = m_scope.read<Translations>();
  // Kept for refreshButtons and the submit callback, which run long after this call and must judge
  // the input by the slug and code rule the form was built with.
  m_formSlug = tenantSlug;
  m_formTotp = totpOn;
  // A preview counted from the present time; once scheduled, buildPending shows the date stored on
  // the tenant instead.
  const QString due =
      formatLongDate(deletionDueDate(m_scope.read<DeletionClock>().now()), translations.locale());
  auto *page = new DeletionPageBody;
  QVBoxLayout *column = page->column();
  m_infoCard = new DeletionInfoCard(
      {{QStringLiteral("event_rounded"), deletionDanger(), std::nullopt,
        translations.text(TextKey(u"company_delete.when"), {{QStringLiteral("date"), due}})},
       {QStringLiteral("logout_rounded"), QColor::fromRgba(tokens::colour::warning), std::nullopt,
        translations.text(TextKey(u"company_delete.staff"))},
       {QStringLiteral("receipt_long_rounded"), QColor::fromRgba(tokens::colour::info),
        std::nullopt, translations.text(TextKey(u"company_delete.records"))},
       {QStringLiteral("person_remove_rounded"), deletionDanger(), std::nullopt,
        translations.text(TextKey(u"company_delete.account"))}});
  column->addWidget(m_infoCard);
  column->addSpacing(kCompanyPartGap);
  column->addWidget(new KitText(translations.text(TextKey(u"company_delete.slug_label"),
                                                  {{QStringLiteral("slug"), tenantSlug}}),
                                KitTextStyle::of(TextRole::bodySmall).secondary().lines(3)));
  column->addSpacing(kCompanyLabelGap);
  m_slugField = new GlassTextField(translations.text(TextKey(u"company_delete.slug_hint")),
                                   QStringLiteral("storefront_rounded"));
  m_slugField->setObjectName(QStringLiteral("deletionSlug"));
  // The text is restored before textChanged is connected, so filling in the field does not run the
  // handler below.
  m_slugField->setText(m_slug);
  connect(m_slugField->input(), &QLineEdit::textChanged, this, [this](const QString &text) {
    m_slug = text;
    refreshButtons();
  });
  connect(m_slugField, &GlassTextField::submitted, this, [this] { focusNextChild(); });
  column->addWidget(m_slugField);
  column->addSpacing(kCompanySlugGap);
  DeletionCredentialInput input;
  input.password = &m_password;
  input.code = &m_code;
  input.totpOn = totpOn;
  input.error = m_error;
  input.submitLabel = translations.text(TextKey(u"company_delete.submit"));
  input.onChanged = [this] { refreshButtons(); };
  input.onSubmit = [this] { submitCompanyDeletion(m_formSlug, m_formTotp); };
  const DeletionCredentialParts parts =
      addDeletionCredentials(column, this, translations, std::move(input));
  m_passwordField = parts.password;
  m_codeField = parts.code;
  m_errorBanner = parts.error;
  m_submit = parts.submit;
  refreshButtons();
  return page;
}

QWidget *DeleteCompanyScreen::buildPending() {
  const Translations &translations = m_scope.read<Translations>();
  // Both dereferences rely on rebuildBody, which calls this only with a user present and a due
  // date set.
  const DateTime due = *m_scope.read<CurrentUserNotifier>().value()->tenant().deletionDueAt();
  auto *page = new DeletionPageBody;
  QVBoxLayout *column = page->column();
  m_infoCard = new DeletionInfoCard(
      {{QStringLiteral("event_busy_rounded"), deletionDanger(),
        translations.text(TextKey(u"company_delete.pending_title")),
        translations.text(
            TextKey(u"company_delete.pending_body"),
            {{QStringLiteral("date"), formatLongDate(due, translations.locale())}})}});
  column->addWidget(m_infoCard);
  // A failed cancel arrives here through m_error, as this page has no credential block to show the
  // error.
  if (m_error) {
    column->addSpacing(kCompanyFieldGap);
    m_errorBanner = new DeletionErrorBanner(*m_error);
    column->addWidget(m_errorBanner);
  }
  column->addSpacing(kCompanyPartGap);
  m_cancel = new GlassButton(translations.text(TextKey(u"company_delete.cancel")),
                             GlassButtonVariant::primary);
  m_cancel->setIcon(QStringLiteral("restore_rounded"));
  m_cancel->setLarge(true);
  m_cancel->setExpand(true);
  connect(m_cancel, &Pressable::tapped, this, [this] { cancelDeletionFromScreen(); });
  column->addWidget(m_cancel);
  refreshButtons();
  return page;
}

void DeleteCompanyScreen::refreshButtons() {
  // rebuildBody nulls both buttons and a page creates at most one of them, so just the button on
  // screen is updated.
  if (m_submit) m_submit->setTapEnabled(canSubmitCompanyDeletion(m_formSlug, m_formTotp));
  if (m_cancel) m_cancel->setTapEnabled(!m_busy);
}

// Takes the slug by value: the coroutine keeps it across its waits, while a rebuild in the
// meantime may overwrite m_formSlug, which the form's callback passes in. A missing or wrong
// entry, or a running request, ends it before the dialog opens.
QCoro::Task<> DeleteCompanyScreen::submitCompanyDeletion(QString tenantSlug, bool totpOn) {
  if (!canSubmitCompanyDeletion(tenantSlug, totpOn)) co_return;
  const QPointer<DeleteCompanyScreen> shown(this);
  const Translations &translations = m_scope.read<Translations>();
  const QString label = translations.text(TextKey(u"company_delete.submit"));
  const QString title = translations.text(TextKey(u"company_delete.confirm_title"));
  const QString message = translations.text(TextKey(u"company_delete.confirm_body"));
  const bool confirmed = co_await confirmAction(this, label, title, message);
  // While the dialog was open the screen may have gone or another request begun. `shown` is tested
  // first, as m_busy is a member and must not be read after destruction.
  if (!shown || !confirmed || m_busy) co_return;
  m_busy = true;
  m_error.reset();
  // The old error goes as the new request starts, not when it ends.
  if (m_errorBanner) m_errorBanner->hide();
  refreshButtons();
  DeletionController &controller = m_scope.read<DeletionController>();
  std::optional<QString> code;
  if (totpOn) code = m_code;
  const QString password = m_password;
  const QString slug = tenantSlug;
  const std::optional<AppError> error =
      co_await controller.scheduleCompanyDeletion(code, password, slug);
  if (!shown) co_return;
  // Released on success too, because the screen stays open and its next page needs working
  // buttons.
  m_busy = false;
  m_password.clear();
  m_code.clear();
  // The password and code are retyped after either outcome, but a failure keeps the slug so the
  // rebuilt form still has it.
  if (error) {
    m_error = errorMessage(*error, m_scope.read<Translations>());
  } else {
    m_slug.clear();
    m_error.reset();
  }
  // Rebuilt after the members are settled, since the new page reads the error, the slug and the
  // busy flag as it is made.
  rebuildBody();
  if (!error)
    showToast(this, m_scope.read<Translations>().text(TextKey(u"company_delete.scheduled")));
}

QCoro::Task<> DeleteCompanyScreen::cancelDeletionFromScreen() {
  // A second tap during a request does nothing; there is no confirmation here, unlike for
  // scheduling.
  if (m_busy) co_return;
  m_busy = true;
  m_error.reset();
  // The old error goes as the new request starts, not when it ends.
  if (m_errorBanner) m_errorBanner->hide();
  refreshButtons();
  const QPointer<DeleteCompanyScreen> shown(this);
  DeletionController &controller = m_scope.read<DeletionController>();
  const std::optional<AppError> error = co_await controller.cancelCompanyDeletion();
  if (!shown) co_return;
  m_busy = false;
  if (error) m_error = errorMessage(*error, m_scope.read<Translations>());
  rebuildBody();
  if (!error)
    showToast(this, m_scope.read<Translations>().text(TextKey(u"company_delete.cancelled")));
}
