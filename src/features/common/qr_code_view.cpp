/*
 * Shows a QR code on a rounded white panel of fixed size. setText() encodes at once and keeps the
 * result, so painting only draws what is stored.
 */
#include "features/common/qr_code_view.h"

#include "design/kit_accessible.h"

#include <QPainter>

namespace {
constexpr double kQrPanelRadius = 18;
constexpr int kQrPanelMargin = 12;
}  // namespace

QrCodeView::QrCodeView(int side, QWidget *parent) : KitWidget(parent), m_side(side) {
  setFixedSize(sizeHint());
}

void QrCodeView::setText(const QString &text) {
  m_text = text;
  try {
    m_code = QrCode::encode(text);
  } catch (const QrRenderError &) {
    // Dropping the earlier code leaves the panel blank instead of showing the code of the former
    // text.
    m_code.reset();
  }
  update();
}

KitAccessibleTraits QrCodeView::accessibleTraits() const {
  return accessibleRoleOnly(QAccessible::Graphic);
}

QSize QrCodeView::sizeHint() const {
  // The margin comes on top of the code's own side: a side of 200 makes a widget of 224 × 224.
  return {m_side + 2 * kQrPanelMargin, m_side + 2 * kQrPanelMargin};
}

void QrCodeView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // Panel: white in every theme, so scanners read it.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(rect()), kQrPanelRadius, kQrPanelRadius);
  // Code.
  if (m_code) paintQrCode(p, *m_code, QRect(kQrPanelMargin, kQrPanelMargin, m_side, m_side), 0);
}
