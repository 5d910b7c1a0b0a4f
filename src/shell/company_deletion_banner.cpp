/*
 * Shows a strip to an owner whose company has a deletion date, with a button that runs the cancel
 * action handed in. User and language changes both go through follow(), which sets the shown flag
 * and the texts; placeContent() then lays out the content and animates the height, and sizeHint()
 * reports the animated value so that the parent's layout opens or closes around it. A successful
 * cancel does not hide the strip itself: that waits for a user value without the date.
 */
#include "shell/company_deletion_banner.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/long_date.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/colour_math.h"
#include "design/glass_button.h"
#include "design/kit_text.h"
#include "design/toast.h"
#include "shell/shell_tokens.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace db = tokens::shell::deletion;

namespace {
// The event-busy mark before the text; decoration only.
class BannerIcon : public KitWidget {
 public:
  BannerIcon() {
    setFixedSize(db::icon, db::icon);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    kit().icons().paint(p, QRectF(rect()), QStringLiteral("event_busy_rounded"), db::icon,
                        glass().readable(QColor::fromRgba(tokens::colour::danger)));
  }
};
}  // namespace

CompanyDeletionBanner::CompanyDeletionBanner(StateScope &scope, CancelAction cancel,
                                             QWidget *parent)
    : KitWidget(parent),
      m_scope(scope),
      m_cancelAction(std::move(cancel)),
      m_content(new QWidget(this)),
      m_text(new KitText({}, KitTextStyle::of(TextRole::bodyMedium).lines(4))),
      m_cancel(new GlassButton({}, GlassButtonVariant::glass)),
      m_height(this) {
  setObjectName(QStringLiteral("companyDeletionBanner"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto *column = new QVBoxLayout(m_content);
  // The button's bounds hold the room of its glow, which counts towards the gaps around it.
  const int glow = std::max(0, (m_cancel->sizeHint().height() - tokens::size::button) / 2);
  // A button hint 16 px taller than tokens::size::button gives a glow of 8, so the bottom margin
  // and the spacing each shrink by 8, but not below 0.
  column->setContentsMargins(db::padX, db::padY, db::padX, std::max(0, db::padY - glow));
  column->setSpacing(std::max(0, db::buttonGap - glow));
  auto *row = new QHBoxLayout;
  row->setSpacing(db::iconGap);
  row->addWidget(new BannerIcon, 0, Qt::AlignTop);
  row->addWidget(m_text, 1);
  column->addLayout(row);
  column->addWidget(m_cancel, 0, Qt::AlignTrailing);
  connect(m_cancel, &Pressable::tapped, this, [this] { cancelDeletionFromBanner(); });
  // The text takes its font and wraps anew after the strip has measured it: measure again.
  m_content->installEventFilter(this);
  connect(&m_height, &KitAnimation::valueChanged, this, [this](double value) {
    // The text stays while the strip closes over it.
    if (!m_shown && value <= 0) m_content->hide();
    // Each step makes the parent's layout ask sizeHint() again; without it the strip would not
    // follow the animation.
    updateGeometry();
  });
  listen(scope.read<CurrentUserNotifier>(), this,
         [this](const std::optional<AppUser> &) { follow(); });
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { follow(); });
  follow();
  // The first state is taken at once, without the slide that follow() has just asked for.
  m_height.jumpTo(m_shown ? contentHeight() : 0);
  m_content->setVisible(m_shown);
}

QString CompanyDeletionBanner::text() const {
  return m_shown ? m_text->text() : QString();
}

void CompanyDeletionBanner::follow() {
  const std::optional<AppUser> &user = m_scope.read<CurrentUserNotifier>().value();
  const bool wasShown = m_shown;
  // The order matters: an empty user ends the test before it is dereferenced.
  m_shown = user && user->role() == Role::owner && user->tenant().deletionDueAt();
  const Translations &translations = m_scope.read<Translations>();
  if (m_shown) {
    const QString date = formatLongDate(*user->tenant().deletionDueAt(), translations.locale());
    m_text->setText(
        translations.text(TextKey(u"company_delete.banner"), {{QStringLiteral("date"), date}}));
    m_cancel->setLabel(translations.text(TextKey(u"company_delete.cancel")));
  }
  if (m_shown) m_content->show();
  // A user or language change while a cancel is running must not enable the button again.
  m_cancel->setTapEnabled(!m_busy);
  setAccessibleName(m_shown ? m_text->text() : QString());
  // A live region: assistive technology reads the strip out when it appears.
  if (m_shown && !wasShown) {
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }
  placeContent();
}

int CompanyDeletionBanner::contentHeight() const {
  // At least 1, so that a strip without a width yet can still be measured.
  const int width = std::max(this->width(), 1);
  QLayout *layout = m_content->layout();
  return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                     : layout->totalSizeHint().height();
}

void CompanyDeletionBanner::placeContent() {
  const int full = m_shown ? contentHeight() : 0;
  // Laid out at its full height and clipped to the sliding one.
  if (m_shown) m_content->setGeometry(0, 0, width(), full);
  // While closing, only the width follows the strip; the content keeps its height and is not
  // squeezed.
  if (!m_shown && m_content->isVisible()) m_content->resize(width(), m_content->height());
  // Compares with the target, not the current value: at 40 on the way to 96, another call that
  // measures 96 leaves the slide running instead of starting it over.
  if (qRound(m_height.target()) != full)
    m_height.animateTo(full, tokens::shell::selectMs, QEasingCurve(QEasingCurve::Linear));
}

QCoro::Task<> CompanyDeletionBanner::cancelDeletionFromBanner() {
  if (m_busy) co_return;
  // Set before the first suspension, so a second tap returns early instead of sending a second
  // cancel.
  m_busy = true;
  m_cancel->setTapEnabled(false);
  const QPointer<CompanyDeletionBanner> alive(this);
  // A copy in the coroutine's frame: the action outlives the banner if that is deleted during the
  // wait.
  const CancelAction cancel = m_cancelAction;
  const std::optional<AppError> error = co_await cancel();
  // Past this point members are used again, so a banner deleted meanwhile has to end here, without
  // a toast.
  if (!alive) co_return;
  m_busy = false;
  m_cancel->setTapEnabled(true);
  const Translations &translations = m_scope.read<Translations>();
  if (error)
    showToast(this, errorMessage(*error, translations), true);
  else
    showToast(this, translations.text(TextKey(u"company_delete.cancelled")));
}

QSize CompanyDeletionBanner::sizeHint() const {
  return QSize(0, qRound(m_height.value()));
}

QSize CompanyDeletionBanner::minimumSizeHint() const {
  return sizeHint();
}

void CompanyDeletionBanner::resizeEvent(QResizeEvent *event) {
  KitWidget::resizeEvent(event);
  placeContent();
}

bool CompanyDeletionBanner::eventFilter(QObject *watched, QEvent *event) {
  // The filter sees the request before the content does, so measuring is queued until the content
  // has handled it. The event itself is passed on.
  if (watched == m_content && event->type() == QEvent::LayoutRequest)
    QMetaObject::invokeMethod(
        this, [this] { placeContent(); }, Qt::QueuedConnection);
  return KitWidget::eventFilter(watched, event);
}

void CompanyDeletionBanner::kitChanged() {
  // A changed kit can alter the text's height, so the strip is measured again.
  placeContent();
  KitWidget::kitChanged();
}

void CompanyDeletionBanner::paintEvent(QPaintEvent *) {
  if (height() <= 0) return;
  QPainter p(this);
  // Danger wash.
  p.fillRect(rect(), withAlpha(QColor::fromRgba(tokens::colour::danger), db::fill));
}
