/*
 * Builds the notice that two-factor is now on: a check icon beside a title and an explanation, on
 * a tinted glass surface. It holds no state and takes its texts once, so a language change needs a
 * new notice.
 */
#include "features/security/two_factor_enabled_notice.h"

#include "core/i18n/translations.h"
#include "design/kit_text.h"
#include "features/auth_screens/sign_in_icon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kNoticeIcon = 28;
constexpr int kNoticeGap = 12;

GlassStyle enabledNoticeStyle() {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.padding = QMarginsF(16, 16, 16, 16);
  style.tint = QColor::fromRgba(tokens::colour::success);
  style.shadow = false;
  return style;
}
}  // namespace

TwoFactorEnabledNotice::TwoFactorEnabledNotice(const Translations &translations, QWidget *parent)
    : GlassSurface(enabledNoticeStyle(), parent) {
  setObjectName(QStringLiteral("twoFactorEnabledNotice"));
  auto *content = new QWidget;
  auto *row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kNoticeGap);
  // Aligned to the top, the icon stays beside the title when the explanation wraps over several
  // lines.
  row->addWidget(
      new SignInIcon(QStringLiteral("check_circle_rounded"), kNoticeIcon,
                     [](const GlassPalette &palette) {
                       // The colour is worked out from the palette passed in, not fixed here as
                       // the surface's tint is.
                       return palette.readable(QColor::fromRgba(tokens::colour::success));
                     }),
      0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new KitText(translations.text(TextKey(u"security.enabled")),
                               KitTextStyle::of(TextRole::titleMedium).lines(2)));
  texts->addWidget(new KitText(translations.text(TextKey(u"security.enabled_body")),
                               KitTextStyle::of(TextRole::bodyMedium).secondary().lines(6)));
  // The stretch gives the texts all the width the icon leaves.
  row->addLayout(texts, 1);
  setChild(content);
}
