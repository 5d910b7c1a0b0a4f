#pragma once

#include "design/app_theme.h"
#include "design/kit_widget.h"

#include <functional>
#include <optional>

class QLabel;

// A text in a role of the theme and a colour taken from the palette, re-read on every
// theme change. Elides at its end or wraps up to a number of lines.
class KitLabel : public KitWidget {
  Q_OBJECT
 public:
  // Which colour of the palette the text takes; `custom` asks `setColour`'s function.
  enum class Tone { text, secondary, error, custom };

  explicit KitLabel(const QString &text = {}, TextRole role = TextRole::bodyMedium,
                    Tone tone = Tone::text, QWidget *parent = nullptr);

  QString text() const { return m_text; }
  void setText(const QString &text);
  void setTone(Tone tone);
  // The colour from the palette in force (readable status colours, say).
  void setColour(std::function<QColor(const GlassPalette &)> colour);
  void setWeight(int weight);
  // 1: one line cut with an ellipsis; more: wrapped, at most that many lines.
  void setMaxLines(int lines);
  void setAlignment(Qt::Alignment alignment);
  void setSelectable(bool selectable);
  // The text's own reading order (a slug or a link), kept under a right-to-left page too.
  void setTextDirection(Qt::LayoutDirection direction);
  QLabel *label() const { return m_label; }
  QColor colour() const;

 protected:
  void kitChanged() override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void fit();

  QString m_text;
  TextRole m_role;
  Tone m_tone;
  std::function<QColor(const GlassPalette &)> m_colour;
  int m_weight = 0;
  int m_maxLines = 0;                        // 0: wrapped without bound
  std::optional<Qt::Alignment> m_alignment;  // none: the leading edge of the widget's direction
  QLabel *m_label;
};
