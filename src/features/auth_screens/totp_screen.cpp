/*
 * Takes a six-digit code and has the notifier verify it. Every text change runs through
 * onCodeEdited(), which cleans the text, refreshes the page and calls check() once six digits are
 * there; the button and the field's submit signal lead to check() too. check() holds m_busy during
 * the request and, on an error, empties the field for another try. The field's larger, spaced font
 * and its overlaid hint are kept in step by the event filter and kitChanged().
 */
#include "features/auth_screens/totp_screen.h"

#include "core/api/error_message.h"
#include "core/auth/auth_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kTotpMaxWidth = 440;
constexpr int kCodeLength = 6;
constexpr double kLetterSpacing = 10;
}  // namespace

TotpScreen::TotpScreen(StateScope &scope, QWidget *parent)
    : SignInPage(kTotpMaxWidth, parent),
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
  m_body = makeText(TextRole::bodyLarge, Tone::secondary);
  column()->addWidget(m_body);
  column()->addWidget(spacer(24));
  column()->addWidget(panelSurface());
  column()->addWidget(spacer(16));
  m_lost = makeText(TextRole::bodySmall, Tone::secondary, Qt::AlignHCenter);
  column()->addWidget(m_lost);

  // The code field: centred, spaced figures; no icon, no label.
  m_code = new GlassTextField;
  m_code->input()->setFont(codeFont());
  // A centred line edit hides its placeholder while focused, and this field always is.
  m_hint = makeText(TextRole::headlineMedium, Tone::secondary, Qt::AlignHCenter);
  // The hint lies inside the line edit without a layout, so eventFilter() has to give it its
  // geometry. refresh() shows it explicitly, since setParent() leaves a widget hidden.
  m_hint->setParent(m_code->input());
  m_hint->setWordWrap(false);
  m_hint->setText(QStringLiteral("••••••"));
  m_hint->setFont(codeFont());
  // A click on the dots reaches the line edit beneath.
  m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The field sets its own font on every theme change; the code keeps its larger one.
  m_code->input()->installEventFilter(this);
  m_code->input()->setAlignment(Qt::AlignCenter);
  m_code->input()->setInputMethodHints(Qt::ImhDigitsOnly);
  m_code->setMinimumHeight(64);
  panel()->addWidget(m_code);

  m_errorBlock = new QWidget;
  auto *errorLayout = new QVBoxLayout(m_errorBlock);
  errorLayout->setContentsMargins(0, 12, 0, 0);
  m_error = makeText(TextRole::bodyMedium, Tone::error, Qt::AlignHCenter);
  errorLayout->addWidget(m_error);
  panel()->addWidget(m_errorBlock);
  setTransient(m_errorBlock);

  panel()->addWidget(spacer(24));
  m_verify = new GlassButton({}, GlassButtonVariant::primary);
  m_verify->setIcon(QStringLiteral("verified_user_rounded"));
  m_verify->setExpand(true);
  m_verify->setLarge(true);
  panel()->addWidget(m_verify);

  AuthNotifier &auth = m_auth;
  // The handler captures the notifier instead of the page, so it needs nothing of the page once
  // backToLogin() has been called.
  connect(m_back, &Pressable::tapped, this, [&auth] { auth.backToLogin(); });
  // Every change of the text goes through the filter: typing, pasting, dropping.
  connect(m_code->input(), &QLineEdit::textChanged, this, &TotpScreen::onCodeEdited);
  connect(m_code, &GlassTextField::submitted, this, [this] { check(); });
  connect(m_verify, &Pressable::tapped, this, [this] { check(); });
  connect(&m_translations, &Translations::changed, this, [this] { retranslate(); });
  // Comes after the widgets are made, as it writes to them and ends in refresh(), which hides the
  // error block and disables the button for the empty field.
  retranslate();
  setFocusProxy(m_code->input());
}

QFont TotpScreen::codeFont() const {
  QFont font = theme().style(TextRole::headlineMedium).font;
  font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
  return font;
}

bool TotpScreen::eventFilter(QObject *watched, QEvent *event) {
  // The page's own filters see events while the field is still being made.
  if (!m_code) return SignInPage::eventFilter(watched, event);
  // The comparison ends the loop: setFont() causes a FontChange of its own, which arrives here
  // with the font already equal.
  if (watched == m_code->input() && event->type() == QEvent::FontChange &&
      m_code->input()->font() != codeFont())
    m_code->input()->setFont(codeFont());
  // The hint exists by now, because the filter on the input is installed after it is made.
  if (watched == m_code->input() && event->type() == QEvent::Resize)
    m_hint->setGeometry(m_code->input()->rect());
  return SignInPage::eventFilter(watched, event);
}

// Only the ASCII figures 0 to 9 pass, and reading stops at the sixth. "12 34-567" gives "123456";
// text without such figures gives an empty string.
QString TotpScreen::filterCode(const QString &text) {
  QString digits;
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9') digits.append(c);
    if (digits.size() == kCodeLength) break;
  }
  return digits;
}

// Pasting "12 34-567" arrives here twice: first the text differs, so setText("123456") calls this
// method again from within. That inner call refreshes and checks, and the outer one returns at
// once, so the code is sent a single time.
void TotpScreen::onCodeEdited(const QString &text) {
  const QString code = filterCode(text);
  if (code != text) {
    m_code->input()->setText(code);  // Comes back here once with the clean text.
    return;
  }
  refresh();
  if (code.size() == kCodeLength) check();
}

void TotpScreen::retranslate() {
  m_back->setTooltipText(m_translations.text(TextKey(u"common.back")));
  m_title->setText(m_translations.text(TextKey(u"auth.totp.title")));
  m_body->setText(m_translations.text(TextKey(u"auth.totp.body")));
  m_lost->setText(m_translations.text(TextKey(u"auth.totp.lost")));
  m_code->input()->setAccessibleName(m_translations.text(TextKey(u"auth.totp.code")));
  m_verify->setLabel(m_translations.text(TextKey(u"auth.totp.verify")));
  refresh();
}

// The base goes first: it restyles every makeText() label, the hint among them, and so removes the
// letter spacing that is put back here.
void TotpScreen::kitChanged() {
  SignInPage::kitChanged();
  m_hint->setFont(codeFont());
}

void TotpScreen::refresh() {
  m_hint->setVisible(m_code->text().isEmpty());
  m_errorBlock->setVisible(m_errorText.has_value());
  m_error->setText(m_errorText.value_or(QString()));
  // Matches the guard in check(), so the button takes taps exactly when a check would start.
  m_verify->setTapEnabled(!m_busy && m_code->text().size() == kCodeLength);
}

// The sixth digit, the submit signal and the button can all lead here in quick succession. m_busy
// is set before the first wait, so the later calls return without sending.
QCoro::Task<> TotpScreen::check() {
  const QString code = m_code->text();
  if (m_busy || code.size() != kCodeLength) co_return;
  m_busy = true;
  m_errorText.reset();
  refresh();
  // The page may be gone when the answer comes, for instance after going back; no member may be
  // used before this guard is tested.
  const QPointer<TotpScreen> shown(this);
  AuthNotifier &auth = m_auth;
  const std::optional<AppError> error = co_await auth.verifyTotp(code);
  if (!shown) co_return;
  // Busy is cleared and the error stored before the field is emptied, because setText() runs
  // onCodeEdited() and with it refresh(), which reads both.
  m_busy = false;
  if (error) {
    m_errorText = errorMessage(*error, m_translations);
    m_code->setText(QString());
  } else {
    m_errorText.reset();
  }
  refresh();
}

// Each time the page appears the code can be typed straight away.
void TotpScreen::showEvent(QShowEvent *event) {
  SignInPage::showEvent(event);
  m_code->input()->setFocus();
}
