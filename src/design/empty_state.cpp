/*
 * Builds a column of icon, title and optional message and button, centred between two equal
 * stretches. The icon is not a widget: m_iconBox only holds its place in the layout, and
 * paintEvent() draws over that rectangle. sizeHint() widens the layout's own hint until the texts
 * fit unwrapped.
 */
#include "design/empty_state.h"

#include "design/themed_label.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/page_side_insets.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

EmptyState::EmptyState(const QString &icon, const QString &title, std::optional<QString> message,
                       std::optional<QString> actionLabel, std::function<void()> onAction,
                       QWidget *parent)
    : KitWidget(parent),
      m_icon(icon),
      m_iconBox(new QWidget),
      m_title(new ThemedLabel(title, TextRole::headlineSmall, &GlassPalette::text)) {
  setObjectName(QStringLiteral("emptyState"));
  auto *outer = new QVBoxLayout(this);
  const int pad = tokens::block::emptyPadding;
  // Its sides are the page column's, so it stands in the middle of the column.
  outer->setContentsMargins(0, pad, 0, pad);
  keepPageColumnInsets(this, outer);
  outer->addStretch(1);
  auto *column = new QVBoxLayout;
  column->setContentsMargins(pad, 0, pad, 0);
  column->setSpacing(0);
  m_iconBox->setFixedSize(tokens::block::emptyIcon, tokens::block::emptyIcon);
  m_iconBox->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(m_iconBox, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  m_title->setAlignment(Qt::AlignCenter);
  m_title->setWordWrap(true);
  column->addWidget(m_title);
  if (message) {
    column->addSpacing(8);
    m_message = new ThemedLabel(*message, TextRole::bodyMedium, &GlassPalette::textSecondary);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
  }
  if (actionLabel) {
    column->addSpacing(24);
    m_button = new GlassButton(*actionLabel, GlassButtonVariant::glass);
    // A label without a callback still shows a button, but with taps off. The callback is tested
    // here and below before it is moved into the connection.
    m_button->setTapEnabled(bool(onAction));
    if (onAction) connect(m_button, &Pressable::tapped, this, std::move(onAction));
    column->addWidget(m_button, 0, Qt::AlignHCenter);
  }
  outer->addLayout(column);
  outer->addStretch(1);
}

// The error takes the title's place and no message is set. The label is passed every time, so the
// button is there even when onRetry is empty.
EmptyState *EmptyState::forError(const QString &message, const Translations &translations,
                                 std::function<void()> onRetry, QWidget *parent) {
  return new EmptyState(QStringLiteral("error_outline_rounded"), message, std::nullopt,
                        translations.text(TextKey(u"common.retry")), std::move(onRetry), parent);
}

QSize EmptyState::sizeHint() const {
  QSize hint = KitWidget::sizeHint();
  const int side = tokens::block::emptyPadding;
  const QMargins pad = contentsMargins() + (layout() ? layout()->contentsMargins() : QMargins()) +
                       QMargins(side, 0, side, 0);
  // The widest text on one line, rounded up with a pixel to spare so that it does not wrap: 200.3
  // becomes 201 + 1 = 202, and with 32 on both sides the hint is at least 266 wide.
  int natural = 0;
  for (const QLabel *label : {m_title, m_message})
    if (label)
      natural = std::max(
          natural,
          qCeil(QFontMetricsF(label->font()).size(Qt::TextSingleLine, label->text()).width()) + 1);
  hint.setWidth(std::max(hint.width(), natural + pad.left() + pad.right()));
  // Measured again at the final width, because the base hint's height may count lines that no
  // longer wrap.
  if (hasHeightForWidth()) hint.setHeight(heightForWidth(hint.width()));
  return hint;
}

QString EmptyState::title() const {
  return m_title->text();
}

std::optional<QString> EmptyState::message() const {
  if (!m_message) return std::nullopt;
  return m_message->text();
}

void EmptyState::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const int size = tokens::block::emptyIcon;
  const QPixmap pm = kit().icons().pixmap(m_icon, size, glass().textSecondary, devicePixelRatioF());
  // m_iconBox is a direct child, so its geometry is already in this widget's coordinates.
  p.drawPixmap(QRectF(m_iconBox->geometry()), pm, QRectF(pm.rect()));
}
