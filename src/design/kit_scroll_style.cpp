/*
 * Replaces the geometry and painting of scroll bars and leaves other controls to the underlying
 * style. One calculation places the thumb, and both the areas offered for the mouse and the
 * painted thumb come from it, so they stay in agreement. Colours are looked up from the kit
 * context at each paint, so a new theme needs no new style.
 */
#include "design/kit_scroll_style.h"

#include "design/colour_math.h"
#include "design/design_tokens.h"
#include "design/kit_context.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

// Where the thumb lies along a bar of `length` for the slider's range and page.
std::pair<int, int> thumbSpan(const QStyleOptionSlider &slider, int length) {
  // Widened to 64 bits before subtracting, so extreme limits cannot overflow here or in the
  // product below.
  const qint64 range = qint64(slider.maximum) - slider.minimum;
  // With nothing to scroll, the thumb fills the bar; this also keeps an inverted range out of the
  // division.
  if (range <= 0) return {0, length};
  const qint64 page = std::max(1, slider.pageStep);
  // The thumb takes the page's share of the whole: range 900, page 100 and length 500 give 50,
  // unless the minimum is larger. That minimum is itself held to the bar's length, since
  // std::clamp needs its lower bound not to exceed the upper.
  const int thumb = std::clamp(int(length * page / (range + page)),
                               std::min(tokens::size::scrollThumbMin, length), length);
  // The thumb's start travels over length minus thumb, so its far end meets the bar's end at the
  // maximum. In the example above, position 450 gives 225 of 450.
  const int start = QStyle::sliderPositionFromValue(
      slider.minimum, slider.maximum, slider.sliderPosition, length - thumb, slider.upsideDown);
  return {start, thumb};
}

}  // namespace

int KitScrollStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                                const QWidget *widget) const {
  if (metric == PM_ScrollBarExtent) return tokens::size::scrollBar;
  if (metric == PM_ScrollBarSliderMin) return tokens::size::scrollThumbMin;
  if (metric == PM_ScrollView_ScrollBarSpacing) return 0;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

int KitScrollStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const {
  if (hint == SH_ScrollBar_ContextMenu) return 0;
  if (hint == SH_ScrollView_FrameOnlyAroundContents) return 1;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect KitScrollStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                     SubControl sub, const QWidget *widget) const {
  const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
  if (control != CC_ScrollBar || !slider)
    return QProxyStyle::subControlRect(control, option, sub, widget);
  const QRect bar = slider->rect;
  const bool horizontal = slider->orientation == Qt::Horizontal;
  const int length = horizontal ? bar.width() : bar.height();
  const auto [start, thumb] = thumbSpan(*slider, length);
  const auto along = [&](int from, int size) {
    return horizontal ? QRect(bar.left() + from, bar.top(), size, bar.height())
                      : QRect(bar.left(), bar.top() + from, bar.width(), size);
  };
  QRect r;
  switch (sub) {
    case SC_ScrollBarSlider:
      r = along(start, thumb);
      break;
    case SC_ScrollBarGroove:
      r = bar;
      break;
    case SC_ScrollBarSubPage:
      // The two page areas and the thumb tile the bar without gaps: for a start of 225 and a thumb
      // of 50 in 500, they cover 0 to 225, 225 to 275 and 275 to 500.
      r = along(0, start);
      break;
    case SC_ScrollBarAddPage:
      r = along(start + thumb, length - start - thumb);
      break;
    default:  // No arrow buttons.
      return {};
  }
  // The spans above are laid out left to right; this mirrors a horizontal bar in right-to-left
  // layouts. A vertical bar's parts span its full width, so they do not move.
  return visualRect(slider->direction, bar, r);
}

void KitScrollStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const {
  const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
  if (control != CC_ScrollBar || !slider)
    return QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (slider->maximum <= slider->minimum) return;
  const GlassPalette &palette = KitContext::of(widget).palette();
  // Both tests are needed: the pointer may be over the bar while a part other than the thumb is
  // the active one.
  const bool active = (slider->activeSubControls & SC_ScrollBarSlider) &&
                      (slider->state & (State_MouseOver | State_Sunken));
  QRectF thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
  // A thin rounded thumb along the middle of the bar, clear of its ends.
  const double inset = (tokens::size::scrollBar - tokens::size::scrollThumb) / 2.0;
  thumb = thumb.adjusted(inset, inset, -inset, -inset);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(withAlpha(
      palette.text, active ? tokens::opacity::scrollThumbActive : tokens::opacity::scrollThumb));
  // Half the shorter side rounds the ends fully for either orientation.
  const double radius = std::min(thumb.width(), thumb.height()) / 2;
  painter->drawRoundedRect(thumb, radius, radius);
  painter->restore();
}

// The base style is passed by name so that the proxy creates its own instance;
// QApplication::setStyle() disposes of the application style it replaces.
void useKitScrollBars() {
  if (dynamic_cast<KitScrollStyle *>(QApplication::style())) return;
  // The platform style stays underneath for everything else.
  QApplication::setStyle(new KitScrollStyle(QApplication::style()->name()));
}
