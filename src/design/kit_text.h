#pragma once

#include "design/app_theme.h"
#include "design/kit_widget.h"

#include <QHash>
#include <QSize>

#include <optional>

// The look of a KitText: a role of the type scale, a palette tone (or a fixed colour), and
// how the text fits its box.
struct KitTextStyle {
  enum class Tone { text, secondary, muted };
  TextRole role = TextRole::bodyMedium;
  int weight = 0;  // 0: the role's own
  Tone tone = Tone::text;
  std::optional<QColor> colour;  // wins over the tone
  int maxLines = 1;              // wrapped at words; the last line cut with an ellipsis
  bool tabular = false;          // digits of equal width (single lines)
  bool scaleToFit = false;       // a single line shrinks to the width instead of being cut
  Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter;
  // Someone's own words or a name: placed by the page's direction, its lines run in that of
  // their letters, so a Latin sentence on an Arabic page keeps its full stop at its end.
  bool ownDirection = false;

  static KitTextStyle of(TextRole role) {
    KitTextStyle style;
    style.role = role;
    return style;
  }
  KitTextStyle secondary() const {
    return with([](KitTextStyle &s) { s.tone = Tone::secondary; });
  }
  KitTextStyle muted() const {
    return with([](KitTextStyle &s) { s.tone = Tone::muted; });
  }
  KitTextStyle weighted(int w) const {
    return with([w](KitTextStyle &s) { s.weight = w; });
  }
  KitTextStyle lines(int n) const {
    return with([n](KitTextStyle &s) { s.maxLines = n; });
  }
  KitTextStyle tabularDigits() const {
    return with([](KitTextStyle &s) { s.tabular = true; });
  }
  KitTextStyle scaled() const {
    return with([](KitTextStyle &s) { s.scaleToFit = true; });
  }
  KitTextStyle aligned(Qt::Alignment a) const {
    return with([a](KitTextStyle &s) { s.alignment = a; });
  }
  KitTextStyle inOwnDirection() const {
    return with([](KitTextStyle &s) { s.ownDirection = true; });
  }

 private:
  template <class Fn>
  KitTextStyle with(Fn change) const {
    KitTextStyle copy = *this;
    change(copy);
    return copy;
  }
};

// Themed text: re-reads font and colour from the kit when the theme changes, mirrors its
// alignment right to left, and is read by assistive technology as its text.
class KitText : public KitWidget {
  Q_OBJECT
 public:
  explicit KitText(QString text = {}, KitTextStyle style = {}, QWidget *parent = nullptr);

  const QString &text() const { return m_text; }
  void setText(QString text);
  // Keeps the text out of what readers read, whatever it says later.
  void hideFromReaders();
  const KitTextStyle &textStyle() const { return m_style; }
  void setTextStyle(KitTextStyle style);
  QFont font() const;
  QColor colour() const;

  QSize sizeHint() const override;
  KitAccessibleTraits accessibleTraits() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return m_style.maxLines > 1; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void kitChanged() override;

 private:
  void applyStyle();
  void applySizePolicy();
  // The lines the text takes at `width`, at most maxLines, the last one elided; kept per width,
  // as a layout pass asks for the same few widths many times over.
  QStringList linesFor(int width) const;
  double advance() const;
  void forgetMeasures();

  QString m_text;
  KitTextStyle m_style;
  bool m_readerHidden = false;
  mutable QHash<int, QStringList> m_lines;
  mutable std::optional<QSize> m_hint;
  mutable std::optional<double> m_advance;  // of the text in its font, on one line
  mutable std::optional<double> m_oneLineWidth;
};
