/*
 * Builds the sign-in form on the shared page frame and runs the login behind it. The constructor
 * makes the widgets, takes the remembered company and the last notice from the signed-out state
 * and connects the signals; retranslate() then fills in the words and ends in refresh(). What the
 * form shows follows from a few members (company view, busy, password hidden, error, info):
 * handlers change those and call refresh(), which copies them to the widgets. submit() does the
 * same before and after its wait for the notifier. The language button floats outside the layouts,
 * so it is placed by hand.
 */
#include "features/auth_screens/login_screen.h"

#include "core/api/error_message.h"
#include "core/auth/auth_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"
#include "design/logo_mark.h"
#include "features/auth_screens/language_button.h"
#include "features/auth_screens/sign_in_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kLoginMaxWidth = 420;
constexpr int kFloatInset = 12;
constexpr QRgb kNoticeColour = 0xFF2FB67C;

// Turns the three known notice codes into translated sentences; any other notice is returned as it
// came, so its raw text is what the form shows.
QString noticeText(const QString &notice, const Translations &translations) {
  if (notice == QLatin1String("session_expired"))
    return translations.text(TextKey(u"auth.notice.session_expired"));
  if (notice == QLatin1String("access_revoked"))
    return translations.text(TextKey(u"auth.notice.access_revoked"));
  if (notice == QLatin1String("account_deleted"))
    return translations.text(TextKey(u"auth.notice.account_deleted"));
  return notice;
}
}  // namespace

LoginScreen::LoginScreen(StateScope &scope, OptionPicker &picker, QWidget *parent)
    : SignInPage(kLoginMaxWidth, parent),
      m_translations(scope.read<Translations>()),
      m_auth(scope.read<AuthNotifier>()) {
  // The state is read once, on opening: the remembered company and the last notice.
  std::optional<QString> slug;
  // In any other state get_if gives null: slug and both texts stay empty, and the form opens with
  // the company field and no message.
  if (const auto *out = std::get_if<AuthSignedOut>(&m_auth.value())) {
    slug = out->tenantSlug();
    if (out->notice()) {
      const QString text = noticeText(*out->notice(), m_translations);
      // Just this notice goes to the info line with the check mark; the others, unknown ones
      // included, appear in the error tone.
      if (*out->notice() == QLatin1String("account_deleted"))
        m_infoText = text;
      else
        m_errorText = text;
    }
  }

  auto *logoRow = new QHBoxLayout;
  logoRow->addWidget(new LogoMark(56));
  logoRow->addStretch(1);
  column()->addLayout(logoRow);
  column()->addWidget(spacer(24));
  m_title = makeText(TextRole::displayMedium, Tone::text);
  column()->addWidget(m_title);
  column()->addWidget(spacer(8));
  m_subtitle = makeText(TextRole::bodyLarge, Tone::secondary);
  column()->addWidget(m_subtitle);
  column()->addWidget(spacer(32));
  // The panel takes its place in the column here, between heading and help text, and is filled
  // further down through panel().
  column()->addWidget(panelSurface());
  column()->addWidget(spacer(16));
  m_help = makeText(TextRole::bodySmall, Tone::secondary, Qt::AlignHCenter);
  column()->addWidget(m_help);

  // Remembered company, shown as text.
  m_tenantRow = new QWidget;
  auto *tenantRow = new QHBoxLayout(m_tenantRow);
  tenantRow->setContentsMargins(0, 0, 0, 0);
  tenantRow->setSpacing(8);
  tenantRow->addWidget(new SignInIcon(QStringLiteral("storefront_rounded"), 20,
                                      [](const GlassPalette &p) { return p.textSecondary; }));
  m_tenantText = makeText(TextRole::titleMedium, Tone::text);
  // makeText() turns wrapping on; the company stays on one line beside the button.
  m_tenantText->setWordWrap(false);
  tenantRow->addWidget(m_tenantText, 1);
  m_changeTenant = new GlassButton({}, GlassButtonVariant::ghost);
  tenantRow->addWidget(m_changeTenant);
  panel()->addWidget(m_tenantRow);

  m_tenant = new GlassTextField({}, QStringLiteral("storefront_rounded"));
  panel()->addWidget(m_tenant);
  panel()->addWidget(spacer(12));
  m_email = new GlassTextField({}, QStringLiteral("alternate_email_rounded"));
  m_email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
  panel()->addWidget(m_email);
  panel()->addWidget(spacer(12));
  m_password = new GlassTextField({}, QStringLiteral("lock_rounded"));
  m_password->setObscure(true);
  m_reveal = new GlassIconButton(QStringLiteral("visibility_rounded"), {}, nullptr, 40);
  m_password->setSuffix(m_reveal);
  panel()->addWidget(m_password);

  // The 16 above the line belongs to the row itself, so the gap goes away with it when refresh()
  // hides the row. The error block is built the same way.
  m_infoRow = new QWidget;
  auto *infoLayout = new QVBoxLayout(m_infoRow);
  infoLayout->setContentsMargins(0, 16, 0, 0);
  auto *infoLine = new QHBoxLayout;
  infoLine->setSpacing(8);
  infoLine->addWidget(new SignInIcon(QStringLiteral("check_circle_rounded"), 20,
                                     [](const GlassPalette &p) {
                                       return p.readable(QColor::fromRgba(kNoticeColour));
                                     }),
                      0, Qt::AlignTop);
  m_info = makeText(TextRole::bodyMedium, Tone::text);
  infoLine->addWidget(m_info, 1);
  infoLayout->addLayout(infoLine);
  panel()->addWidget(m_infoRow);

  m_errorBlock = new QWidget;
  auto *errorLayout = new QVBoxLayout(m_errorBlock);
  errorLayout->setContentsMargins(0, 16, 0, 0);
  m_error = makeText(TextRole::bodyMedium, Tone::error);
  errorLayout->addWidget(m_error);
  panel()->addWidget(m_errorBlock);
  // Each block that refresh() shows and hides has to be registered, or its coming and going would
  // shift the whole form.
  setTransient(m_infoRow);
  setTransient(m_errorBlock);

  panel()->addWidget(spacer(24));
  m_submit = new GlassButton({}, GlassButtonVariant::primary);
  m_submit->setIcon(QStringLiteral("arrow_forward_rounded"));
  m_submit->setExpand(true);
  m_submit->setLarge(true);
  panel()->addWidget(m_submit);

  // The button is made before the filter is installed, because eventFilter() places m_language on
  // the host's first resize or show.
  m_language = new LanguageButton(m_translations, picker, overlayHost());
  overlayHost()->installEventFilter(this);

  // A remembered company hides the field but is still written into it: submit() and the text row
  // both read m_tenant, whether it is visible or not.
  if (slug && !slug->isEmpty()) {
    m_tenant->setText(*slug);
    m_showTenantField = false;
  }

  // This goes one way: after the constructor nothing sets m_showTenantField back to false.
  // refresh() runs first so that the field is shown before it takes the focus.
  connect(m_changeTenant, &Pressable::tapped, this, [this] {
    m_showTenantField = true;
    refresh();
    m_tenant->input()->setFocus();
  });
  connect(m_reveal, &Pressable::tapped, this, [this] {
    m_obscurePassword = !m_obscurePassword;
    refresh();
  });
  // Submitting a field moves on to the next one, and from the password it starts the sign-in.
  connect(m_tenant, &GlassTextField::submitted, this, [this] { m_email->input()->setFocus(); });
  connect(m_email, &GlassTextField::submitted, this, [this] { m_password->input()->setFocus(); });
  connect(m_password, &GlassTextField::submitted, this, [this] { submit(); });
  connect(m_submit, &Pressable::tapped, this, [this] { submit(); });
  connect(&m_translations, &Translations::changed, this, [this] { retranslate(); });

  // Has to wait until the widgets exist, since it and refresh() write to them; it also gives the
  // optional rows their first visibility.
  retranslate();
  // Focus given to the page lands on the first field still to be filled in: the e-mail when the
  // company is remembered.
  setFocusProxy(m_showTenantField ? m_tenant->input() : m_email->input());
}

void LoginScreen::retranslate() {
  m_title->setText(m_translations.text(TextKey(u"auth.login.title")));
  m_subtitle->setText(m_translations.text(TextKey(u"auth.login.subtitle")));
  m_help->setText(m_translations.text(TextKey(u"auth.login.help")));
  m_changeTenant->setLabel(m_translations.text(TextKey(u"auth.login.change_tenant")));
  m_tenant->setHint(m_translations.text(TextKey(u"auth.login.tenant")));
  m_email->setHint(m_translations.text(TextKey(u"auth.login.email")));
  m_password->setHint(m_translations.text(TextKey(u"auth.login.password")));
  refresh();
}

// Only reads the state members and writes the widgets, so it can be called after any change and
// repeated without harm.
void LoginScreen::refresh() {
  m_tenantRow->setVisible(!m_showTenantField);
  m_tenant->setVisible(m_showTenantField);
  m_tenantText->setText(m_tenant->text());

  m_password->setObscure(m_obscurePassword);
  m_reveal->setIcon(m_obscurePassword ? QStringLiteral("visibility_rounded")
                                      : QStringLiteral("visibility_off_rounded"));
  m_reveal->setTooltipText(m_obscurePassword ? m_translations.text(TextKey(u"auth.login.show"))
                                             : m_translations.text(TextKey(u"auth.login.hide")));

  m_infoRow->setVisible(m_infoText.has_value());
  m_info->setText(m_infoText.value_or(QString()));
  m_errorBlock->setVisible(m_errorText.has_value());
  m_error->setText(m_errorText.value_or(QString()));

  m_submit->setLabel(m_busy ? m_translations.text(TextKey(u"auth.login.signing_in"))
                            : m_translations.text(TextKey(u"auth.login.submit")));
  // This stops the button alone; a submit from the password field still reaches submit(), which
  // checks m_busy itself.
  m_submit->setTapEnabled(!m_busy);
}

// A QCoro task starts at once and runs on if the caller drops it, so the signal handlers can
// ignore the result. m_busy is set before the first wait, which makes a second tap during the
// request return at once.
QCoro::Task<> LoginScreen::submit() {
  if (m_busy) co_return;
  m_busy = true;
  m_errorText.reset();
  m_infoText.reset();
  refresh();
  // The page may be destroyed while the request runs. The guard lives in the coroutine, not in the
  // page, and must be tested before any member is touched again.
  const QPointer<LoginScreen> shown(this);
  AuthNotifier &auth = m_auth;
  const std::optional<AppError> error =
      co_await auth.login(m_tenant->text(), m_email->text(), m_password->text());
  if (!shown) co_return;
  m_busy = false;
  // After a failure the password has to be typed again, while company and e-mail stay. Without an
  // error both messages remain cleared.
  if (error) {
    m_errorText = errorMessage(*error, m_translations);
    m_password->setText(QString());
  }
  refresh();
}

// Puts the button in the top right corner of the host. With a host 400 wide and a button 48 wide,
// x is 400 - 12 - 48 = 340 and y is 12. raise() keeps it above the scrolling page, which is a
// sibling under the same host.
void LoginScreen::placeLanguageButton() {
  const QSize size = m_language->sizeHint();
  m_language->setGeometry(overlayHost()->width() - kFloatInset - size.width(), kFloatInset,
                          size.width(), size.height());
  m_language->raise();
}

void LoginScreen::resizeEvent(QResizeEvent *event) {
  SignInPage::resizeEvent(event);
  placeLanguageButton();
}

// The position depends on the host's width, so the host's own resize and show are followed as well
// as the page's. The event is passed on to the base, which centres the column from the same
// filter.
bool LoginScreen::eventFilter(QObject *watched, QEvent *event) {
  if (watched == overlayHost() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    placeLanguageButton();
  return SignInPage::eventFilter(watched, event);
}
