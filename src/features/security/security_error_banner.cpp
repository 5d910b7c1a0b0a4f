/*
 * Sets an icon beside a message and colours both through one palette function. The icon is given
 * that function itself, whereas the text keeps a fixed colour in its style, so applyColour() has
 * to set it at construction and again on each kitChanged().
 */
#include "features/security/security_error_banner.h"

#include "design/kit_text.h"
#include "features/auth_screens/sign_in_icon.h"

#include <QHBoxLayout>

namespace {
constexpr int kErrorBannerIcon = 20;
constexpr int kErrorBannerGap = 8;

QColor errorBannerColour(const GlassPalette &palette) {
  return palette.readable(QColor::fromRgba(tokens::colour::danger));
}
}  // namespace

SecurityErrorBanner::SecurityErrorBanner(const QString &message, QWidget *parent)
    : KitWidget(parent),
      m_icon(new SignInIcon(QStringLiteral("error_outline_rounded"), kErrorBannerIcon,
                            errorBannerColour)),
      m_text(new KitText(message, KitTextStyle::of(TextRole::bodyMedium).lines(4))) {
  setObjectName(QStringLiteral("securityErrorBanner"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kErrorBannerGap);
  // Top alignment keeps the icon level with the start of a message that wraps.
  row->addWidget(m_icon, 0, Qt::AlignTop);
  row->addWidget(m_text, 1);
  setAccessibleName(message);
  applyColour();
}

QString SecurityErrorBanner::message() const {
  return m_text->text();
}

void SecurityErrorBanner::kitChanged() {
  applyColour();
  KitWidget::kitChanged();
}

void SecurityErrorBanner::applyColour() {
  // Starts from the current style so that only the colour changes and the text role and line
  // setting stay.
  KitTextStyle style = m_text->textStyle();
  style.colour = errorBannerColour(glass());
  m_text->setTextStyle(style);
}
