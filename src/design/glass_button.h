#pragma once

#include "design/pressable.h"

#include <optional>

struct ShadowSpec;

// dangerText: a ghost button in the danger colour, for a quiet destructive choice.
enum class GlassButtonVariant { primary, glass, ghost, danger, dangerText };

// The pill button of the kit. Without a tap wired (setTapEnabled(false)) it keeps its look at
// reduced opacity and ignores taps.
class GlassButton : public Pressable {
  Q_OBJECT
 public:
  explicit GlassButton(const QString &label = {},
                       GlassButtonVariant variant = GlassButtonVariant::primary,
                       QWidget *parent = nullptr);

  void setLabel(const QString &label);
  QString label() const { return m_label; }
  void setIcon(const QString &icon);
  void setVariant(GlassButtonVariant variant);
  GlassButtonVariant variant() const { return m_variant; }
  void setExpand(bool expand);
  void setLarge(bool large);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void resizeEvent(QResizeEvent *event) override;
  QRectF pressArea() const override;
  QColor focusRingColour() const override;

 private:
  QFont labelFont() const;
  QColor contentColour() const;
  // The coloured glow under a filled pill; none for the other variants.
  std::optional<ShadowSpec> glow() const;

  QString m_label;
  QString m_icon;
  GlassButtonVariant m_variant;
  bool m_expand = false;
  bool m_large = false;
};
