#pragma once

#include "design/pressable.h"

#include <QFont>
#include <QPointer>
#include <QStaticText>

#include <optional>

// A filter chip: accent pill when selected, glass (or a faint fill in a glass bar) otherwise;
// a change of look cross-fades.
class GlassChip : public Pressable {
  Q_OBJECT
 public:
  explicit GlassChip(const QString &label, QWidget *parent = nullptr);

  void setLabel(const QString &label);
  void setSelected(bool selected);
  bool isSelected() const { return m_selected; }
  void setIcon(const QString &icon);
  void setCount(std::optional<int> count);
  // Text after the label that is never elided (an amount); the label gives way first.
  void setTrailing(const QString &trailing);
  // A control inside the pill at its end (a remove button), so it reads as part of this chip;
  // the label gives way to it. While it is hidden the chip keeps no room for it.
  void setEndControl(QWidget *control);

  QSize sizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  QColor focusRingColour() const override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void nameForReaders();
  // The count in the digits of the amounts beside it.
  QString countText() const;
  enum class Look { selected, inBar, glass };
  Look look() const;
  void paintBackground(QPainter &p, const QRectF &area, Look look);
  int trailingWidth(const QFont &font) const;
  // The end control's size while it shows, else empty; and the room it takes from the end
  // inset on (its own width, the gap before it, its inset from the pill's end).
  QSize endControlSize() const;
  int endRoom(int height) const;
  void placeEndControl();
  // The label as drawn in `room`: elided and shaped once, not on every frame (a colour emoji
  // is decoded from the font each time it is measured).
  const QStaticText &shapedLabel(const QFont &font, double room);

  QString m_label;
  QString m_icon;
  QString m_trailing;
  QPointer<QWidget> m_endControl;
  std::optional<int> m_count;
  bool m_selected = false;
  Look m_from = Look::glass;
  KitAnimation m_fade;  // 0: the previous look, 1: the current one.
  struct MeasuredLabel {
    QString source;
    QFont font;
    int width = -1;
  };
  mutable MeasuredLabel m_measured;
  struct ShapedLabel {
    QString source;
    QFont font;
    double room = -1;
    QStaticText text;
  } m_shaped;
};
