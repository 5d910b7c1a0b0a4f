/*
 * Lets one of several options be picked from a row of equal cells laid over a sliding thumb. A tap
 * on a cell only emits changed with that option's value; the selection moves when the owner
 * answers with setSelected. That call restyles the cells and animates m_thumb, whose value
 * paintEvent turns into a position. Cells and thumb both go through segmentStart, so they mirror
 * together in right-to-left layouts.
 */
#include "design/segmented_control.h"

#include "design/glass_painter.h"
#include "design/glass_surface.h"
#include "design/pressable.h"
#include "design/tabular_text.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

namespace {

// One segment: its label over the thumb; the control paints the rest.
class SegmentCell : public Pressable {
 public:
  SegmentCell(const QString &label, QWidget *parent) : Pressable(parent), m_label(label) {
    setPressedScale(tokens::scale::segment);
    setFocusRadius(tokens::radius::pill);
    setSemanticLabel(label);
    setAccessibleRole(QAccessible::RadioButton);
    setAccessibleChecked(false);
  }
  // Keeps the painted state and the state reported to accessibility in step; writing the field
  // alone would change neither the checked state nor the picture.
  void setSelected(bool on) {
    selected = on;
    setAccessibleChecked(on);
    update();
  }
  bool selected = false;

 protected:
  void paintContent(QPainter &p, const QRectF &area) override {
    const GlassPalette &pal = glass();
    // The selected weight is heavier and usually wider, so a label that fits while unselected may
    // break or be elided once selected.
    const QFont font = theme().font(TextRole::labelMedium, 0, selected ? 600 : 500);
    p.setFont(font);
    p.setPen(selected ? pal.text : pal.textSecondary);
    const QRectF box = area.adjusted(4, 0, -4, 0);
    const QFontMetricsF fm(font);
    if (fm.horizontalAdvance(m_label) <= box.width()) {
      p.drawText(box, Qt::AlignCenter, m_label);
      return;
    }
    // A label too long for its segment breaks onto a second line before it is elided.
    const QStringList lines = twoLines(font, box.width());
    const double lineHeight = fm.height();
    double y = box.center().y() - lineHeight * double(lines.size()) / 2;
    for (const QString &line : lines) {
      p.drawText(QRectF(box.left(), y, box.width(), lineHeight), Qt::AlignCenter, line);
      y += lineHeight;
    }
  }

 private:
  // The label on at most two lines of `width`, breaking between words; the second line takes
  // the rest and is elided when even it is too long.
  QStringList twoLines(const QFont &font, double width) const {
    const QFontMetricsF fm(font);
    QTextLayout layout(m_label, font);
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // Only the first line is laid out, since its text length alone tells where the label breaks.
    QTextLine first = layout.createLine();
    if (first.isValid()) first.setLineWidth(width);
    layout.endLayout();
    // No line means an empty label; a line that takes the whole text means there was no place to
    // break, as with one long word. Either way a single elided line is left.
    if (!first.isValid() || first.textLength() >= m_label.size())
      return {fm.elidedText(m_label, Qt::ElideRight, width)};
    const QString head = m_label.left(first.textLength()).trimmed();
    const QString rest = m_label.mid(first.textLength()).trimmed();
    // Word wrap doesn't split a word, so a first word wider than the segment would run over its
    // edge. The whole label is then elided on one line.
    if (fm.horizontalAdvance(head) > width) return {fm.elidedText(m_label, Qt::ElideRight, width)};
    return {head, fm.elidedText(rest, Qt::ElideRight, width)};
  }

  QString m_label;
};

}  // namespace

SegmentedControl::SegmentedControl(QList<Option> options, const QString &selected, QWidget *parent)
    : KitWidget(parent), m_options(std::move(options)), m_selected(selected), m_thumb(this) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  for (const Option &o : m_options) {
    auto *cell = new SegmentCell(o.second, this);
    const QString value = o.first;
    connect(cell, &Pressable::tapped, this, [this, value] { emit changed(value); });
    m_cells.append(cell);
  }
  // Jumping first puts the thumb at its place, so the animation setSelected starts has no distance
  // to cover and a new control doesn't slide in.
  m_thumb.jumpTo(selectedIndex());
  setSelected(selected);
}

// Takes the first match, so of two options with the same value only the earlier can be selected.
int SegmentedControl::selectedIndex() const {
  for (int i = 0; i < m_options.size(); ++i)
    if (m_options[i].first == m_selected) return i;
  return -1;
}

// An unknown value gives index -1: no cell is selected and the thumb moves one segment outside the
// area, where the clip in paintEvent hides it. The static_cast relies on the constructor filling
// m_cells with SegmentCell objects only.
void SegmentedControl::setSelected(const QString &value) {
  m_selected = value;
  const int i = selectedIndex();
  for (int k = 0; k < m_cells.size(); ++k) {
    static_cast<SegmentCell *>(m_cells[k])->setSelected(k == i);
  }
  // The thumb shows where the selection went, so it slides under reduced motion too.
  m_thumb.animateTo(i, tokens::duration::segmentThumb, cubicCurve(0.175, 0.885, 0.32, 1.275),
                    KitAnimation::Motion::essential);
}

// Measures at the selected weight, so the hint doesn't change with the selection. Each segment
// gets the widest label plus 32: three options with a widest label of 50 ask for 3 * 82 = 246 plus
// the insets. Without options it still reserves one segment.
QSize SegmentedControl::sizeHint() const {
  const QFont font = theme().font(TextRole::labelMedium, 0, 600);
  int widest = 0;
  for (const Option &o : m_options) widest = std::max(widest, textWidth(font, o.second));
  return QSize((widest + 32) * std::max<int>(1, static_cast<int>(m_options.size())) +
                   2 * tokens::size::segmentInset,
               tokens::size::segmentHeight + 2 * tokens::size::segmentInset);
}

double SegmentedControl::segmentStart(double index) const {
  // Right to left, the first option sits at the right.
  if (!isRightToLeft()) return index;
  // With three cells index 0 starts at 2 and a thumb halfway at 0.5 starts at 1.5; the unknown
  // index -1 starts at 3, just beyond the right edge.
  return double(m_cells.size()) - 1 - index;
}

// A new direction leaves the size as it is, so no resize event would come to move the cells; the
// handler is called directly.
void SegmentedControl::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LayoutDirectionChange) {
    QResizeEvent resize(size(), size());
    resizeEvent(&resize);
    update();
  }
  KitWidget::changeEvent(event);
}

QRectF SegmentedControl::area() const {
  const double inset = tokens::size::segmentInset;
  return QRectF(rect()).adjusted(inset, inset, -inset, -inset);
}

void SegmentedControl::resizeEvent(QResizeEvent *event) {
  const QRectF a = area();
  const double w = m_cells.isEmpty() ? 0 : a.width() / m_cells.size();
  // Each cell is rounded from its exact position, so errors don't add up: 100 px over three cells
  // puts the third at 66.67, rounded to 67.
  for (int i = 0; i < m_cells.size(); ++i)
    m_cells[i]->setGeometry(
        QRectF(a.left() + segmentStart(i) * w, a.top(), w, a.height()).toRect());
  KitWidget::resizeEvent(event);
}

void SegmentedControl::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  const GlassPalette &pal = glass();
  // Glass pill.
  GlassStyle style;
  style.radius = tokens::radius::pill;
  style.blur = tokens::blur::control;
  style.shadow = false;
  style.onPanel = liesOnGlassSurface(this);
  paintGlass(p, QRectF(rect()), style, pal, glassQualityOf(this), kit().shadows());
  // Thumb, clipped to the area so an unknown selection shows none.
  const QRectF a = area();
  // Leaves before the division by the cell count; an empty control is just its glass pill.
  if (m_cells.isEmpty()) return;
  const double w = a.width() / m_cells.size();
  const QRectF thumb(a.left() + segmentStart(m_thumb.value()) * w, a.top(), w, a.height());
  // Set after the glass is painted, so the pill stays whole while the thumb's shadow is cut at the
  // area too.
  p.setClipRect(a);
  const double r = thumb.height() / 2;
  kit().shadows().paint(p, thumb, r, {pal.shadow, QPointF(0, 2), 8, 0});
  // A flat thumb on a flat track shows by its outline alone.
  const bool solid = glassQualityOf(this) == GlassQuality::solid;
  p.setPen(solid ? QPen(pal.solidOutline(), tokens::size::solidThumbOutline) : QPen(Qt::NoPen));
  p.setBrush(pal.isDark() ? QColor::fromRgbF(1, 1, 1, tokens::opacity::thumbDark)
                          : QColor(Qt::white));
  // A pen is centred on its path, so the outline is drawn half its width inside the thumb to stay
  // within it, and the radius shrinks by the same amount.
  const double inset = solid ? tokens::size::solidThumbOutline / 2 : 0;
  p.drawRoundedRect(thumb.adjusted(inset, inset, -inset, -inset), r - inset, r - inset);
}
