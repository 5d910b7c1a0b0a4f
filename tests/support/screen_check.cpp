#include "screen_check.h"

#include "core/i18n/translations.h"
#include "design/app_fonts.h"
#include "design/app_theme.h"
#include "design/chip_row.h"
#include "design/colour_math.h"
#include "design/dialog_frame.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/glass_surface.h"
#include "design/kit_animation.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/pressable.h"
#include "design/quantity_stepper.h"
#include "design/reading_start.h"
#include "design/segmented_control.h"
#include "run_task.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <memory>

namespace screen_check {
namespace {

constexpr double kMinContrast = 4.5;
// A control's shape against what lies around it (a fill or an outline).
constexpr double kMinShapeContrast = 3.0;
// Below this a control paints nothing of its own along its edges: it has no shape to judge.
constexpr double kNoShapeContrast = 1.05;
// Room a text must leave beside it before where it sits says anything about its alignment.
constexpr double kAlignmentSlack = 12.0;
// Rounding of fractional text metrics; a text this far past its edge is still whole.
constexpr double kCutTolerance = 1.0;
constexpr double kVerticalOverhang = 0.3;
// Joined letters overlap where they meet: spacing up to this leaves their strokes whole at text
// sizes (measured on the Arabic face from 12 px up).
constexpr double kJoinOverlap = 0.3;

struct DrawnText {
  QRectF rect;  // In the widget's own coordinates.
  QString text;
  QColor colour;
  double spacing = 0;  // Letter spacing it was drawn with, in pixels.
};

// The room letter spacing adds after each letter, in pixels.
double spacingOf(const QFont &font) {
  const double spacing = font.letterSpacing();
  if (font.letterSpacingType() == QFont::AbsoluteSpacing) return spacing;
  // A percentage of the letters' own width; unset reads 0, and 100 keeps the spacing.
  if (spacing == 0) return 0;
  return (spacing / 100.0 - 1.0) * QFontMetricsF(font).averageCharWidth();
}

// Records the texts a widget paints, with where and in which colour, and where it draws
// pictures (icons, kept fills); everything else is dropped. Rendering one widget into it lists
// exactly what that widget draws itself.
class TextRecordingEngine : public QPaintEngine {
 public:
  TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice *) override {
    m_transform = QTransform();
    m_pen = QPen();
    m_opacity = 1.0;
    return true;
  }
  bool end() override { return true; }
  void updateState(const QPaintEngineState &state) override {
    if (state.state() & DirtyTransform) m_transform = state.transform();
    if (state.state() & DirtyPen) m_pen = state.pen();
    if (state.state() & DirtyOpacity) m_opacity = state.opacity();
  }
  void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override {
    pictures.push_back(m_transform.mapRect(r));
  }
  // Shapes are kept only as marks (a status dot, a drawn glyph) where they are drawn.
  void drawPath(const QPainterPath &path) override {
    marks.push_back(m_transform.mapRect(path.boundingRect()));
  }
  void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
  void drawRects(const QRectF *, int) override {}
  void drawLines(const QLineF *, int) override {}
  void drawEllipse(const QRectF &r) override { marks.push_back(m_transform.mapRect(r)); }
  void drawPoints(const QPointF *, int) override {}
  void drawImage(const QRectF &r, const QImage &, const QRectF &,
                 Qt::ImageConversionFlags) override {
    pictures.push_back(m_transform.mapRect(r));
  }
  void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
  void drawTextItem(const QPointF &p, const QTextItem &item) override {
    const QString text = item.text();
    if (text.trimmed().isEmpty()) return;
    QColor colour = m_pen.color();
    colour.setAlphaF(float(colour.alphaF() * m_opacity));
    const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    texts.push_back({m_transform.mapRect(box), text, colour, spacingOf(item.font())});
  }
  Type type() const override { return User; }

  std::vector<DrawnText> texts;
  std::vector<QRectF> pictures;
  std::vector<QRectF> marks;

 private:
  QTransform m_transform;
  QPen m_pen;
  double m_opacity = 1.0;
};

class TextRecordingDevice : public QPaintDevice {
 public:
  TextRecordingDevice(QSize size, int dpi) : m_size(size), m_dpi(dpi) {}
  QPaintEngine *paintEngine() const override { return &m_engine; }
  std::vector<DrawnText> &texts() { return m_engine.texts; }
  std::vector<QRectF> &pictures() { return m_engine.pictures; }
  std::vector<QRectF> &marks() { return m_engine.marks; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return m_size.width();
      case PdmHeight:
        return m_size.height();
      case PdmWidthMM:
        return m_size.width() * 254 / (10 * m_dpi);
      case PdmHeightMM:
        return m_size.height() * 254 / (10 * m_dpi);
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return m_dpi;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  QSize m_size;
  int m_dpi;
  mutable TextRecordingEngine m_engine;
};

struct Drawn {
  std::vector<DrawnText> texts;
  std::vector<QRectF> pictures;
  std::vector<QRectF> marks;
};

Drawn drawnBy(QWidget *widget) {
  TextRecordingDevice device(widget->size(), widget->logicalDpiX());
  widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
  return {std::move(device.texts()), std::move(device.pictures()), std::move(device.marks())};
}

std::vector<DrawnText> textsDrawnBy(QWidget *widget) {
  return drawnBy(widget).texts;
}

QString describe(const QWidget *widget) {
  QString name = QString::fromLatin1(widget->metaObject()->className());
  if (!widget->objectName().isEmpty()) name += QStringLiteral(" \"%1\"").arg(widget->objectName());
  if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
    if (!button->text().isEmpty()) name += QStringLiteral(" '%1'").arg(button->text());
  if (!widget->accessibleName().isEmpty())
    name += QStringLiteral(" [%1]").arg(widget->accessibleName());
  return name;
}

QString describe(const QRect &r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString quoted(const QString &text) {
  return QStringLiteral("\"%1\"").arg(text.size() > 60 ? text.left(57) + u'…' : text);
}

bool isViewport(const QWidget *widget) {
  const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
  return area && area->viewport() == widget;
}

// Fields scroll their text and clip it on purpose.
bool scrollsItsText(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget())
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
        qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
      return true;
  return false;
}

bool isInteractive(const QWidget *widget) {
  if (qobject_cast<const QScrollBar *>(widget)) return false;
  if (qobject_cast<const QAbstractScrollArea *>(widget) &&
      !qobject_cast<const QTextEdit *>(widget) && !qobject_cast<const QPlainTextEdit *>(widget))
    return false;
  return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
         qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QComboBox *>(widget) ||
         qobject_cast<const QAbstractSpinBox *>(widget) ||
         qobject_cast<const QTextEdit *>(widget) || qobject_cast<const Pressable *>(widget) ||
         (widget->focusPolicy() & Qt::TabFocus);
}

// A control a user cannot use now: its texts may be dim.
bool isInactive(const QWidget *widget, const QWidget *window) {
  for (const QWidget *w = widget; w && w != window; w = w->parentWidget()) {
    if (!w->isEnabled()) return true;
    if (const auto *pressable = qobject_cast<const Pressable *>(w))
      if (!pressable->isTapEnabled()) return true;
  }
  return false;
}

// What of a widget is the control or panel itself, in its parent's coordinates: a pressable keeps
// room for its shadow around it, which may spill over its neighbours' and its parent's edges.
QRect controlGeometry(const QWidget *widget) {
  if (const auto *pressable = qobject_cast<const Pressable *>(widget))
    return pressable->tapArea().toAlignedRect().translated(widget->pos()) & widget->geometry();
  if (const auto *surface = qobject_cast<const GlassSurface *>(widget))
    return surface->panelRect().toAlignedRect().translated(widget->pos()) & widget->geometry();
  return widget->geometry();
}

// The part of `widget` the window can show, in window coordinates: its rectangle cut by every
// ancestor's.
QRect visibleRect(const QWidget *widget, const QWidget *window) {
  QRect visible =
      controlGeometry(widget).translated(widget->parentWidget()->mapTo(window, QPoint(0, 0)));
  for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget())
    visible &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
  return visible & window->rect();
}

// The sheet or dialog open on top, if any.
ModalSurface *openSurface(const QWidget *window) {
  OverlayLayer *layer = OverlayLayer::find(window);
  ModalSurface *top = layer ? layer->topSurface() : nullptr;
  return top && top->isVisibleTo(window) && !top->isFinished() ? top : nullptr;
}

std::vector<QWidget *> shownWidgets(QWidget *window) {
  const ModalSurface *sheet = openSurface(window);
  std::vector<QWidget *> shown;
  for (QWidget *child : window->findChildren<QWidget *>()) {
    if (child->isWindow() || !child->isVisibleTo(window) || child->size().isEmpty()) continue;
    if (sheet && !sheet->isAncestorOf(child)) continue;
    shown.push_back(child);
  }
  return shown;
}

void checkClipping(const std::vector<QWidget *> &shown, QStringList &failures) {
  for (QWidget *widget : shown) {
    QWidget *parent = widget->parentWidget();
    const QRect r = controlGeometry(widget);
    QRect inside = parent->rect();
    if (isViewport(parent)) {
      // The content of a scroll area may reach past its viewport in the directions it
      // scrolls in: a column that scrolls up and down must fit across. One with both bars
      // off is moved by dragging, in either direction.
      const auto *area = static_cast<const QAbstractScrollArea *>(parent->parentWidget());
      const bool across = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
      const bool down = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
      if (across || !down)
        inside.setLeft(std::min(inside.left(), r.left())),
            inside.setRight(std::max(inside.right(), r.right()));
      if (down || !across)
        inside.setTop(std::min(inside.top(), r.top())),
            inside.setBottom(std::max(inside.bottom(), r.bottom()));
    }
    if (inside.contains(r)) continue;
    failures << QStringLiteral("clipped: %1 %2 reaches outside %3 %4")
                    .arg(describe(widget), describe(r), describe(parent), describe(inside));
  }
}

// The child of `ancestor` on the way up from `widget`.
const QWidget *childOnPath(const QWidget *widget, const QWidget *ancestor) {
  while (widget->parentWidget() != ancestor) widget = widget->parentWidget();
  return widget;
}

const QWidget *commonAncestor(const QWidget *a, const QWidget *b) {
  for (const QWidget *w = a->parentWidget(); w; w = w->parentWidget())
    if (w->isAncestorOf(b)) return w;
  return nullptr;
}

// Whether `content` lies in a scroll area's viewport that `control` is not in.
bool scrollsUnder(const QWidget *content, const QWidget *control) {
  for (const QWidget *w = content->parentWidget(); w; w = w->parentWidget())
    if (isViewport(w) && !w->isAncestorOf(control)) return true;
  return false;
}

void checkOverlap(const std::vector<QWidget *> &shown, QWidget *window, QStringList &failures) {
  std::vector<std::pair<QWidget *, QRect>> controls;
  for (QWidget *widget : shown) {
    if (!isInteractive(widget)) continue;
    const QRect visible = visibleRect(widget, window);
    if (!visible.isEmpty()) controls.emplace_back(widget, visible);
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const auto &[a, ra] = controls[i];
      const auto &[b, rb] = controls[j];
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      const QRect shared = ra & rb;
      if (shared.width() < 2 || shared.height() < 2) continue;
      // Content that scrolls under a floating bar or button is not stuck under it.
      if (scrollsUnder(a, b) || scrollsUnder(b, a)) continue;
      // Pages of a stack and overlays over a page each fill their parent.
      const QWidget *common = commonAncestor(a, b);
      if (!common) continue;
      if (childOnPath(a, common)->geometry() == common->rect() &&
          childOnPath(b, common)->geometry() == common->rect())
        continue;
      failures << QStringLiteral("overlap: %1 %2 and %3 %4")
                      .arg(describe(a), describe(ra), describe(b), describe(rb));
    }
  }
}

// What lies behind a text: of the pixels in its box, those farthest from the text colour
// fill most of the box; the one at 60 % from the text's side is the darkest (or lightest)
// of them, which is where the text reads worst.
QColor backgroundBehind(const QImage &image, const QRect &box, const QColor &text) {
  std::vector<std::pair<double, QRgb>> pixels;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb rgb = image.pixel(x, y);
      pixels.emplace_back(relativeLuminance(QColor(rgb)), rgb);
    }
  std::sort(pixels.begin(), pixels.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
  const bool textIsDarker = relativeLuminance(text) < pixels[pixels.size() / 2].first;
  const size_t fromTextSide = pixels.size() * 6 / 10;
  const size_t index = textIsDarker ? fromTextSide : pixels.size() - 1 - fromTextSide;
  return QColor(pixels[std::min(index, pixels.size() - 1)].second);
}

// A colour emoji is a picture: the pen's colour does not draw it.
bool isPicture(const QString &text) {
  bool symbol = false;
  for (const uint c : text.toUcs4()) {
    if (QChar::isLetterOrNumber(c)) return false;
    if (QChar::category(c) == QChar::Symbol_Other) symbol = true;
  }
  return symbol;
}

// Past a side edge by more than rounding, or a good part of the line's height past the top or
// bottom (the line box holds room above and below the glyphs, which may overhang).
bool isCut(const QRectF &text, const QRectF &own) {
  if (text.left() < own.left() - kCutTolerance || text.right() > own.right() + kCutTolerance)
    return true;
  const double outside =
      std::max(0.0, own.top() - text.top()) + std::max(0.0, text.bottom() - own.bottom());
  return outside > text.height() * kVerticalOverhang;
}

// What the window shows: its pixels and how many there are to a logical pixel.
struct Shown {
  QImage image;
  double scale = 1;
};

Shown shownPixels(QWidget *window) {
  Shown shown{window->grab().toImage().convertToFormat(QImage::Format_RGB32), 1};
  shown.scale = shown.image.width() / double(std::max(1, window->width()));
  return shown;
}

// The text's colour over what lies behind it, against that; none where too little shows.
struct Measured {
  QColor text;
  QColor behind;
  double ratio = 0;
};
std::optional<Measured> measure(const Shown &shown, QWidget *window, QWidget *widget,
                                const QRect &visible, const DrawnText &text) {
  const QRect inWindow =
      text.rect.translated(widget->mapTo(window, QPoint(0, 0))).toAlignedRect() & visible;
  if (inWindow.width() < 2 || inWindow.height() < 2) return std::nullopt;
  const double scale = shown.scale;
  const QRect pixelsBox = QRectF(inWindow.x() * scale, inWindow.y() * scale,
                                 inWindow.width() * scale, inWindow.height() * scale)
                              .toAlignedRect() &
                          shown.image.rect();
  if (pixelsBox.isEmpty()) return std::nullopt;
  const QColor behind = backgroundBehind(shown.image, pixelsBox, text.colour);
  const QColor over = compositeOver(text.colour, behind);
  return Measured{over, behind, contrastRatio(over, behind)};
}

void checkTexts(const std::vector<QWidget *> &shown, QWidget *window, QStringList &failures) {
  const Shown pixels = shownPixels(window);
  std::vector<QWidget *> painters(shown);
  if (!openSurface(window)) painters.push_back(window);
  for (QWidget *widget : painters) {
    const std::vector<DrawnText> texts = textsDrawnBy(widget);
    if (texts.empty()) continue;
    const QRectF own(widget->rect());
    const QRect visible = widget == window ? window->rect() : visibleRect(widget, window);
    const bool checkCut = !scrollsItsText(widget);
    const bool checkContrast = !isInactive(widget, window);
    // A wrapped label lower than its lines at its width (by more than the overhang a line
    // box may have).
    if (const auto *label = qobject_cast<const QLabel *>(widget);
        checkCut && label && label->wordWrap() && label->hasHeightForWidth() &&
        label->heightForWidth(label->width()) - label->height() >
            QFontMetricsF(label->font()).lineSpacing() * kVerticalOverhang)
      failures << QStringLiteral("cut text: %1 in %2 needs %3 high, has %4")
                      .arg(quoted(label->text()), describe(widget))
                      .arg(label->heightForWidth(label->width()))
                      .arg(label->height());
    for (const DrawnText &text : texts) {
      if (checkCut && isCut(text.rect, own)) {
        failures << QStringLiteral("cut text: %1 in %2 needs %3, has %4")
                        .arg(quoted(text.text), describe(widget), describe(text.rect.toRect()),
                             describe(widget->rect()));
      }
      if (!checkContrast || text.colour.alphaF() < 0.05 || isPicture(text.text)) continue;
      const std::optional<Measured> m = measure(pixels, window, widget, visible, text);
      if (!m || m->ratio >= kMinContrast) continue;
      failures << QStringLiteral("contrast: %1 in %2 is %3 on %4, %5:1")
                      .arg(quoted(text.text), describe(widget), m->text.name(), m->behind.name(),
                           QString::number(m->ratio, 'f', 2));
    }
  }
}

// One line of a widget's texts: the runs drawn on the same baseline, joined.
struct DrawnLine {
  QRectF rect;
  QString text;
};

std::vector<DrawnLine> linesOf(const std::vector<DrawnText> &texts) {
  std::vector<DrawnLine> lines;
  for (const DrawnText &text : texts) {
    auto same = std::find_if(lines.begin(), lines.end(), [&](const DrawnLine &line) {
      return std::abs(line.rect.bottom() - text.rect.bottom()) < 1.0 &&
             text.rect.left() <= line.rect.right() + text.rect.height() &&
             line.rect.left() <= text.rect.right() + text.rect.height();
    });
    if (same == lines.end()) {
      lines.push_back({text.rect, text.text});
    } else {
      same->rect |= text.rect;
      same->text += text.text;
    }
  }
  return lines;
}

// A text placed at the end of its row on purpose (an amount after its label) says so.
bool endsItsRow(const QWidget *widget, const QWidget *window) {
  for (const QWidget *w = widget; w && w != window; w = w->parentWidget())
    if (w->property(kReadingEndProperty).toBool()) return true;
  return false;
}

// "direction": on a right-to-left page, a text that starts its line (no other text or icon on
// its reading-start side) and sits at the left of its widget with room to spare at the right:
// it follows its own letters (a Latin name) or a left-to-right alignment instead of the page.
void checkDirection(const std::vector<QWidget *> &shown, QWidget *window, QStringList &failures) {
  if (window->layoutDirection() != Qt::RightToLeft) return;
  for (QWidget *widget : shown) {
    // Fields scroll their text; the kit's field aligns it itself. A part laid out left to right
    // on purpose (code, raw values) reads from its left.
    if (endsItsRow(widget, window) || scrollsItsText(widget) ||
        widget->layoutDirection() == Qt::LeftToRight)
      continue;
    const double width = widget->width();
    const Drawn drawn = drawnBy(widget);
    const std::vector<DrawnLine> lines = linesOf(drawn.texts);
    for (const DrawnLine &line : lines) {
      // Figures alone (amounts, shares) often end a row on purpose; names are what must not.
      if (std::none_of(line.text.begin(), line.text.end(), [](QChar c) { return c.isLetter(); }))
        continue;
      const double left = line.rect.left();
      const double right = width - line.rect.right();
      if (right - left < std::max(kAlignmentSlack, width * 0.15)) continue;
      const bool startsLine = std::none_of(lines.begin(), lines.end(), [&](const DrawnLine &o) {
        return &o != &line && o.rect.left() >= line.rect.right() &&
               o.rect.top() < line.rect.bottom() && line.rect.top() < o.rect.bottom();
      });
      // An icon or a dot before it (a chip's tick, a row's symbol, a status dot): pictures and
      // marks no wider than a few letters, unlike the fills behind a whole control.
      const auto before = [&](const QRectF &p) {
        return p.width() <= line.rect.height() * 2 && p.left() >= line.rect.right() &&
               p.top() < line.rect.bottom() && line.rect.top() < p.bottom();
      };
      const bool afterIcon = std::any_of(drawn.pictures.begin(), drawn.pictures.end(), before) ||
                             std::any_of(drawn.marks.begin(), drawn.marks.end(), before);
      if (!startsLine || afterIcon) continue;
      failures << QStringLiteral("direction: %1 in %2 starts at the left %3 of %4")
                      .arg(quoted(line.text), describe(widget), describe(line.rect.toRect()),
                           describe(widget->rect()));
    }
  }
}

bool joinsItsLetters(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    switch (c.script()) {
      case QChar::Script_Arabic:
      case QChar::Script_Syriac:
      case QChar::Script_Nko:
      case QChar::Script_Mongolian:
      case QChar::Script_Mandaic:
        return true;
      default:
        return false;
    }
  });
}

// "spacing": a script whose letters join (Arabic) drawn with letter spacing that opens gaps in
// the strokes between them.
void checkJoinedLetters(const std::vector<QWidget *> &shown, QStringList &failures) {
  for (QWidget *widget : shown)
    for (const DrawnText &text : drawnBy(widget).texts)
      if (text.spacing > kJoinOverlap && joinsItsLetters(text.text))
        failures << QStringLiteral("spacing: %1 in %2 is drawn %3 px apart")
                        .arg(quoted(text.text), describe(widget), QString::number(text.spacing));
}

// The colour most of `pixels` keeps, taken at the given share from the darkest.
QColor pickShare(std::vector<std::pair<double, QRgb>> &pixels, double share) {
  std::sort(pixels.begin(), pixels.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
  const size_t index = std::min(pixels.size() - 1, size_t(double(pixels.size()) * share));
  return QColor(pixels[index].second);
}

// The pixels of a ring `from`..`to` px outside (negative: inside) the edge of `box`.
std::vector<std::pair<double, QRgb>> ringPixels(const QImage &image, const QRect &box, int from,
                                                int to) {
  std::vector<std::pair<double, QRgb>> pixels;
  const QRect outer = box.adjusted(-to, -to, to, to);
  const QRect inner = box.adjusted(-from, -from, from, from);
  // Corners are left out: a rounded shape does not reach them.
  const int corner = std::max(4, std::min(box.width(), box.height()) / 3);
  for (int y = outer.top(); y <= outer.bottom(); ++y)
    for (int x = outer.left(); x <= outer.right(); ++x) {
      if (inner.contains(x, y) || !image.rect().contains(x, y)) continue;
      const bool nearSide = (x > box.left() + corner && x < box.right() - corner) ||
                            (y > box.top() + corner && y < box.bottom() - corner);
      if (!nearSide) continue;
      const QRgb rgb = image.pixel(x, y);
      pixels.emplace_back(relativeLuminance(QColor(rgb)), rgb);
    }
  return pixels;
}

// How far an outline along the edge of `box` stands from `around`: on every line across the
// band `depth` px inside the edge (and one pixel out), away from the corners, the pixel that
// stands out most; the median of those lines. An anti-aliased outline of a round shape falls on
// a different row at each point of its side, but at full strength somewhere on each line.
double outlineContrast(const QImage &image, const QRect &box, const QColor &around, int depth) {
  const int corner = std::max(4, std::min(box.width(), box.height()) / 3);
  std::vector<double> lines;
  const auto scan = [&](QPoint edge, QPoint inward) {
    double most = 1;
    for (int i = -1; i < depth; ++i) {
      const QPoint at = edge + inward * i;
      if (image.rect().contains(at))
        most = std::max(most, contrastRatio(QColor(image.pixel(at)), around));
    }
    lines.push_back(most);
  };
  for (int x = box.left() + corner + 1; x < box.right() - corner; ++x) {
    scan({x, box.top()}, {0, 1});
    scan({x, box.bottom()}, {0, -1});
  }
  for (int y = box.top() + corner + 1; y < box.bottom() - corner; ++y) {
    scan({box.left(), y}, {1, 0});
    scan({box.right(), y}, {-1, 0});
  }
  if (lines.empty()) return 1;
  std::nth_element(lines.begin(), lines.begin() + lines.size() / 2, lines.end());
  return lines[lines.size() / 2];
}

// A quiet text button reads as a link: its text's contrast is what sets it apart.
bool isTextLink(const QWidget *widget) {
  if (qobject_cast<const GlassBackButton *>(widget)) return true;
  const auto *button = qobject_cast<const GlassButton *>(widget);
  return button && (button->variant() == GlassButtonVariant::ghost ||
                    button->variant() == GlassButtonVariant::dangerText);
}

// Segments lie on their control's track, which is their shape; the selected one alone stands
// apart from it, on its thumb.
bool isUnselectedSegment(const QWidget *widget) {
  // A stepper's buttons lie on its pill, as segments on their track.
  if (qobject_cast<const QuantityStepper *>(widget->parentWidget())) return true;
  const auto *control = qobject_cast<const SegmentedControl *>(widget->parentWidget());
  if (!control) return false;
  QList<Pressable *> cells =
      control->findChildren<Pressable *>(QString(), Qt::FindDirectChildrenOnly);
  std::sort(cells.begin(), cells.end(), [&](const Pressable *a, const Pressable *b) {
    return control->isRightToLeft() ? a->x() > b->x() : a->x() < b->x();
  });
  const int selected = control->selectedIndex();
  return selected < 0 || selected >= cells.size() || cells[selected] != widget;
}

// A row of a list spans most of the panel it lies in (beside the row's own buttons, at most):
// the panel, not the row, is its shape. The kit's buttons and chips carry a shape of their own
// wherever they lie.
bool isListRow(const QWidget *widget) {
  if (qobject_cast<const GlassButton *>(widget) || qobject_cast<const GlassChip *>(widget) ||
      qobject_cast<const GlassIconButton *>(widget))
    return false;
  const QWidget *parent = widget->parentWidget();
  if (parent && widget->width() >= parent->contentsRect().width() - 2 &&
      widget->height() < widget->width() / 4)
    return true;
  for (const QWidget *w = parent; w; w = w->parentWidget())
    if (const auto *panel = qobject_cast<const GlassSurface *>(w))
      return widget->width() >= panel->panelRect().width() * 0.6 &&
             widget->height() < panel->panelRect().height();
  return false;
}

// "shape": at solid glass, a control that can be pressed whose fill and outline both stay
// within 3:1 of what surrounds it; only its text (if any) would show it is there.
void checkShapes(const std::vector<QWidget *> &shown, QWidget *window, const Shown &pixels,
                 QStringList &failures) {
  if (glassQualityOf(window) != GlassQuality::solid) return;
  for (QWidget *widget : shown) {
    auto *pressable = qobject_cast<Pressable *>(widget);
    if (!pressable || isInactive(widget, window) || isTextLink(widget) ||
        isUnselectedSegment(widget) || isListRow(widget))
      continue;
    const QRect area =
        pressable->tapArea().toAlignedRect().translated(widget->mapTo(window, QPoint(0, 0)));
    const QRect visible = visibleRect(widget, window);
    if (area.width() < 12 || area.height() < 12 || visible != area) continue;
    const double scale = pixels.scale;
    const QRect box(QPoint(int(area.left() * scale), int(area.top() * scale)),
                    QSize(int(area.width() * scale), int(area.height() * scale)));
    // A control may draw its shape inside the room it takes for a tap (a disc in a larger
    // target): its outline is looked for in a band along its edges, short of where its icon
    // or label begins; its fill in a wider band.
    auto outside = ringPixels(pixels.image, box, 2, 3);
    auto edge = ringPixels(pixels.image, box, -12, 0);
    if (outside.empty() || edge.empty()) continue;
    const QColor around = pickShare(outside, 0.5);
    const int depth = std::clamp(std::min(box.width(), box.height()) / 5, 4, 12);
    const double outline = outlineContrast(pixels.image, box, around, depth);
    const double fill = contrastRatio(pickShare(edge, 0.5), around);
    const double best = std::max(outline, fill);
    if (best >= kMinShapeContrast) continue;
    // Nothing of its own along its edges at all: a quiet control (an icon or text button, a
    // row of a panel) that its glyphs set apart; its text is judged as text.
    if (best < kNoShapeContrast) {
      std::vector<std::pair<double, QRgb>> inside;
      const QRect within = box & pixels.image.rect();
      for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
          const QRgb rgb = pixels.image.pixel(x, y);
          inside.emplace_back(relativeLuminance(QColor(rgb)), rgb);
        }
      // Its glyphs are the few pixels farthest from the surroundings, darker or lighter.
      const double glyph = inside.empty()
                               ? 1
                               : std::max(contrastRatio(pickShare(inside, 0.02), around),
                                          contrastRatio(pickShare(inside, 0.98), around));
      if (glyph >= kMinShapeContrast) continue;
    }
    failures << QStringLiteral("shape: %1 %2 stands %3:1 from %4")
                    .arg(describe(widget), describe(area), QString::number(best, 'f', 2),
                         around.name());
  }
}

// Where `widget` itself (its control, not its shadow room) lies in the window.
QRect windowRect(const QWidget *widget, const QWidget *window) {
  return controlGeometry(widget).translated(widget->parentWidget()->mapTo(window, QPoint(0, 0)));
}

// "cut": a sheet or dialog shows its whole body unless it is as tall as the window lets it be;
// then its body scrolls.
void checkSheetCuts(QWidget *window, QStringList &failures) {
  ModalSurface *sheet = openSurface(window);
  if (!sheet || sheet->isAtHeightLimit()) return;
  DialogFrame *frame = sheet->frame();
  QWidget *viewport = frame->scrollArea()->viewport();
  const QRect port(viewport->mapTo(window, QPoint(0, 0)), viewport->size());
  for (QWidget *widget : viewport->findChildren<QWidget *>()) {
    if (!widget->isVisibleTo(window) || widget->size().isEmpty()) continue;
    if (!isInteractive(widget) && !qobject_cast<QLabel *>(widget)) continue;
    const QRect r = windowRect(widget, window);
    if (!port.contains(r))
      failures << QStringLiteral("cut: %1 %2 is cut by the sheet's edge %3, which could grow")
                      .arg(describe(widget), describe(r), describe(port));
  }
}

// The nearest scroll area `widget` scrolls in.
const QAbstractScrollArea *innerScrollArea(const QWidget *widget) {
  for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(w)) return area;
  return nullptr;
}

// "clipped row": a row that scrolls across with no bar to show it (a row of chips) and hides
// controls at a side shows there that it does: the kit's chip row fades out at that side.
void checkClippedRows(const std::vector<QWidget *> &shown, QStringList &failures) {
  for (QWidget *widget : shown) {
    auto *area = qobject_cast<QScrollArea *>(widget);
    if (!area || !area->widget() || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
      continue;
    // Only a row wider than its room scrolls across.
    if (area->horizontalScrollBar()->maximum() <= area->horizontalScrollBar()->minimum()) continue;
    QWidget *viewport = area->viewport();
    bool hidesLeft = false;
    bool hidesRight = false;
    for (QWidget *control : area->widget()->findChildren<QWidget *>()) {
      if (!isInteractive(control) || !control->isVisibleTo(area)) continue;
      if (innerScrollArea(control) != area) continue;  // a nested row judges its own
      const QRect r(control->mapTo(viewport, QPoint(0, 0)), control->size());
      hidesLeft = hidesLeft || r.left() < -1;
      hidesRight = hidesRight || r.right() > viewport->width();
    }
    if (!hidesLeft && !hidesRight) continue;
    const auto *row = qobject_cast<const ChipRow *>(area);
    const bool left = hidesLeft && !(row && row->fadesLeft());
    const bool right = hidesRight && !(row && row->fadesRight());
    if (!left && !right) continue;
    failures << QStringLiteral("clipped row: %1 %2 hides controls at its %3 with no fade")
                    .arg(describe(area), describe(area->geometry()),
                         left && right ? QStringLiteral("both sides")
                         : left        ? QStringLiteral("left")
                                       : QStringLiteral("right"));
  }
}

// Finite animations (fades, slides) have ended; endless ones (spinners) may go on.
bool animationsEnded(const QWidget *window) {
  const auto kitAnimations = window->findChildren<KitAnimation *>();
  if (std::any_of(kitAnimations.begin(), kitAnimations.end(),
                  [](const KitAnimation *a) { return a->isRunning(); }))
    return false;
  const auto animations = window->findChildren<QAbstractAnimation *>();
  return std::none_of(animations.begin(), animations.end(), [](const QAbstractAnimation *a) {
    return a->state() == QAbstractAnimation::Running && a->loopCount() >= 0;
  });
}

void settle(QWidget *window) {
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  testing_support::waitUntil([&] { return animationsEnded(window); }, std::chrono::seconds(3));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

}  // namespace

QString ScreenLook::name() const {
  return QStringLiteral("%1 %2 %3 %4")
      .arg(brightness == Brightness::dark ? u"dark" : u"light", glassQualityName(glass),
           direction == Qt::RightToLeft ? u"rtl" : u"ltr", QString::number(width));
}

std::vector<ScreenLook> allLooks() {
  std::vector<ScreenLook> looks;
  for (Brightness brightness : {Brightness::light, Brightness::dark})
    for (GlassQuality glass : {GlassQuality::full, GlassQuality::solid})
      for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (int width : {1280, 480}) looks.push_back({brightness, glass, direction, width});
  return looks;
}

QStringList checkWidget(QWidget *window) {
  QStringList failures;
  const std::vector<QWidget *> shown = shownWidgets(window);
  checkClipping(shown, failures);
  checkOverlap(shown, window, failures);
  checkTexts(shown, window, failures);
  checkDirection(shown, window, failures);
  checkJoinedLetters(shown, failures);
  checkShapes(shown, window, shownPixels(window), failures);
  checkSheetCuts(window, failures);
  checkClippedRows(shown, failures);
  failures.removeDuplicates();
  return failures;
}

bool openSheet(QWidget *screen, const std::function<void()> &open) {
  open();
  if (!testing_support::waitUntil([&] { return openSurface(screen->window()); })) return false;
  settle(screen->window());
  return openSurface(screen->window()) != nullptr;
}

std::optional<double> lowestContrast(QWidget *widget) {
  QWidget *window = widget->window();
  const Shown pixels = shownPixels(window);
  const QRect visible = widget == window ? window->rect() : visibleRect(widget, window);
  std::optional<double> lowest;
  for (const DrawnText &text : textsDrawnBy(widget)) {
    if (text.colour.alphaF() < 0.05) continue;
    if (const std::optional<Measured> m = measure(pixels, window, widget, visible, text))
      lowest = std::min(lowest.value_or(m->ratio), m->ratio);
  }
  return lowest;
}

std::vector<PaintedText> paintedTexts(QWidget *widget) {
  std::vector<PaintedText> texts;
  for (const DrawnText &drawn : textsDrawnBy(widget)) texts.push_back({drawn.text, drawn.rect});
  return texts;
}

QStringList checkScreen(const ScreenFactory &factory, const CheckOptions &options,
                        const std::vector<ScreenLook> &looks) {
  registerAppFonts();
  const QString languageBefore = options.translations ? options.translations->locale() : QString();
  QStringList failures;
  for (const ScreenLook &look : looks) {
    if (options.translations)
      options.translations->setAppLocale(look.direction == Qt::RightToLeft ? QStringLiteral("ar")
                                                                           : QStringLiteral("en"));
    auto window = std::make_unique<QWidget>();
    window->setFont(QFont(kAppFontFamily));
    auto *kit = new KitContext(window.get());
    const AppTheme theme = buildAppTheme(look.brightness);
    kit->setTheme(theme);
    kit->setGlassQuality(look.glass);
    // Animations end at once, so what is checked is what stays on screen.
    kit->setAccessibility({.highContrast = false, .reduceMotion = true});
    window->setPalette(theme.qtPalette);
    window->setAutoFillBackground(true);
    window->setLayoutDirection(look.direction);
    window->resize(look.width, options.height);
    QWidget *screen = factory(look);
    if (!screen) continue;
    screen->setParent(window.get());
    screen->setGeometry(window->rect());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
      failures << look.name() + QStringLiteral(": the window was never shown");
    settle(window.get());
    if (options.prepare) {
      options.prepare(screen, look);
      settle(window.get());
    }
    screen->setGeometry(window->rect());
    settle(window.get());
    for (const QString &failure : checkWidget(window.get()))
      failures << look.name() + QStringLiteral(": ") + failure;
  }
  if (options.translations && !languageBefore.isEmpty())
    options.translations->setAppLocale(languageBefore);
  return failures;
}

}  // namespace screen_check
