#pragma once

#include "design/kit_widget.h"
#include "features/common/qr_code.h"

#include <optional>

// A QR code on its white panel, drawn sharp at any size.
class QrCodeView : public KitWidget {
  Q_OBJECT
 public:
  explicit QrCodeView(int side, QWidget *parent = nullptr);

  // Shows the code of `text`; nothing when it cannot be encoded.
  void setText(const QString &text);
  QString text() const { return m_text; }
  bool hasCode() const { return m_code.has_value(); }
  QSize sizeHint() const override;
  KitAccessibleTraits accessibleTraits() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int m_side;
  QString m_text;
  std::optional<QrCode> m_code;
};
