#include "features/security/setup_step_title.h"

#include "core/i18n/local_digits.h"
#include "design/kit_text.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int kStepCircle = 26;
constexpr int kStepGap = 12;
}  // namespace

SetupStepTitle::SetupStepTitle(int number, const QString &title, QWidget *parent)
    : KitWidget(parent),
      m_number(number),
      m_title(new KitText(title, KitTextStyle::of(TextRole::titleMedium).lines(3))) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The circle's room as an item, not a margin: a layout mirrors its items right to left.
  row->addSpacing(kStepCircle + kStepGap);
  row->addWidget(m_title, 1);
  setMinimumHeight(kStepCircle);
  setAccessibleName(QStringLiteral("%1. %2").arg(number).arg(title));
}

QString SetupStepTitle::title() const {
  return m_title->text();
}

void SetupStepTitle::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The circle sits at the start edge, beside the first line of the title.
  const double x = isRightToLeft() ? width() - kStepCircle : 0;
  const double top = m_title->height() <= kStepCircle ? (height() - kStepCircle) / 2.0 : 0;
  const QRectF circle(x, top, kStepCircle, kStepCircle);
  // Circle.
  p.setPen(Qt::NoPen);
  p.setBrush(glass().accent);
  p.drawEllipse(circle);
  // Number.
  QFont font = theme().font(TextRole::labelLarge);
  font.setWeight(QFont::DemiBold);
  p.setFont(font);
  p.setPen(glass().onAccent);
  p.drawText(circle, Qt::AlignCenter, localNumber(m_number, kit().moneyLocaleTag()));
}
