#include "features/reports/report_rows.h"

#include "core/i18n/translations.h"
#include "design/kit_text.h"
#include "features/reports/report_metrics.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int kShareLabelLines = 2;
}  // namespace

ReportValueRow::ReportValueRow(const QString &label, const QString &value, bool secondary,
                               QWidget *parent)
    : QWidget(parent) {
  KitTextStyle style;
  if (secondary) {
    style.role = TextRole::bodySmall;
    style.tone = KitTextStyle::Tone::secondary;
  }
  m_label = new KitText(label, style);
  KitTextStyle valueStyle = style;
  valueStyle.tabular = true;
  valueStyle.alignment = Qt::AlignTrailing | Qt::AlignVCenter;
  m_value = new KitText(value, valueStyle);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, report_metrics::valueRowPad, 0, report_metrics::valueRowPad);
  layout->setSpacing(report_metrics::rowGap);
  layout->addWidget(m_label, 1);
  layout->addWidget(m_value);
}

ReportShareBar::ReportShareBar(int percent, std::optional<QColor> colour, QWidget *parent)
    : KitWidget(parent), m_percent(percent), m_colour(colour) {
  setFixedHeight(report_metrics::shareBar);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

double ReportShareBar::fraction() const {
  return std::clamp(m_percent / 100.0, 0.0, 1.0);
}

QColor ReportShareBar::fillColour() const {
  if (m_followsSeed) return glass().seed;
  return m_colour.value_or(glass().accent);
}

void ReportShareBar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track(rect());
  QPainterPath clip;
  clip.addRoundedRect(track, report_metrics::shareBarRadius, report_metrics::shareBarRadius);
  p.setClipPath(clip);
  // Track.
  p.fillRect(track, glass().divider);
  // Share, from the start edge.
  const double filled = track.width() * fraction();
  if (filled <= 0) return;
  QRectF fill(track.left(), track.top(), filled, track.height());
  if (layoutDirection() == Qt::RightToLeft) fill.moveRight(track.right());
  p.fillRect(fill, fillColour());
}

ReportShareLabel::ReportShareLabel(QString label, std::optional<QString> detail, QWidget *parent)
    : KitWidget(parent), m_label(std::move(label)), m_detail(std::move(detail)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(m_detail ? m_label + QStringLiteral("  ") + *m_detail : m_label);
}

namespace {

// The label and detail laid out at `width`; the caller ends the layout.
struct ShareLabelLayout {
  QString text;
  QTextLayout layout;
  qsizetype detailStart = -1;
  double lineHeight = 0;
  int lines = 0;
  bool cut = false;
};

// The label in the body style and, from `detailStart` to the end, the detail in the small
// secondary style; a negative start has no detail.
// `font` alone when it has every character of `text` but the isolates, which no font has: the
// shaper then does not look for them through every fallback font, on every shaping.
QFont ownFontFor(const QFont &font, QStringView text) {
  QFont own = font;
  own.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
  const QFontMetricsF metrics(own);
  for (const char32_t c : text.toUcs4())
    if (QChar::category(c) != QChar::Other_Format && !metrics.inFontUcs4(c)) return font;
  return own;
}

void formatShareText(QTextLayout &layout, const AppTheme &theme, const GlassPalette &palette,
                     const QString &text, qsizetype detailStart) {
  const bool detailed = detailStart >= 0 && detailStart < text.size();
  layout.setText(text);
  layout.setFont(ownFontFor(theme.font(TextRole::bodyMedium),
                            QStringView(text).first(detailed ? detailStart : text.size())));
  if (detailed) {
    QTextCharFormat small;
    small.setFont(ownFontFor(theme.font(TextRole::bodySmall), QStringView(text).sliced(detailStart)));
    small.setForeground(palette.textSecondary);
    layout.setFormats({{int(detailStart), int(text.size() - detailStart), small}});
  } else {
    layout.clearFormats();
  }
}

// Wide enough that nothing breaks.
constexpr double kUnbrokenWidth = 1 << 20;

// The options the label is laid out and drawn with: from the reading start, in the page's
// direction.
QTextOption shareLabelOption(Qt::LayoutDirection direction) {
  QTextOption option(Qt::AlignAbsolute |
                     (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
  option.setTextDirection(direction);
  return option;
}

void layOutShareLabel(ShareLabelLayout &out, const AppTheme &theme, const GlassPalette &palette,
                      const QString &label, const std::optional<QString> &detail, double width,
                      Qt::LayoutDirection direction) {
  const QFont body = theme.font(TextRole::bodyMedium);
  // Each part kept to itself, so the name comes first and its count after it on a page of
  // either direction: the name runs in the direction of its letters (first strong isolate), the
  // count in the page's (right-to-left or left-to-right isolate), as the ranked lists write it.
  const QChar pop(0x2069);
  const QChar pageIsolate(direction == Qt::RightToLeft ? 0x2067 : 0x2066);
  out.text = detail
                 ? QChar(0x2068) + label + pop + QStringLiteral("  ") + pageIsolate + *detail + pop
                 : label;
  out.detailStart = detail ? label.size() + 4 : -1;
  formatShareText(out.layout, theme, palette, out.text, out.detailStart);
  out.layout.setTextOption(shareLabelOption(direction));
  out.lineHeight = QFontMetricsF(body).height();
  out.layout.beginLayout();
  for (QTextLine line = out.layout.createLine(); line.isValid(); line = out.layout.createLine()) {
    if (out.lines == kShareLabelLines) {
      out.cut = true;
      break;
    }
    line.setLineWidth(std::max(1.0, width));
    line.setPosition(QPointF(0, out.lines * out.lineHeight));
    ++out.lines;
  }
  out.layout.endLayout();
}

// The text from `start` on, cut with an ellipsis to `width` and laid out as one line, each part
// in its own style. The caller ends the layout.
struct CutLine {
  QTextLayout layout;
  QTextLine line;
};

void layOutCutLine(CutLine &out, const ShareLabelLayout &laid, const AppTheme &theme,
                   const GlassPalette &palette, qsizetype start, double width,
                   const QTextOption &option) {
  const QString rest = laid.text.mid(start);
  const qsizetype detailFrom =
      laid.detailStart < 0 ? -1 : std::max<qsizetype>(0, laid.detailStart - start);
  // The kept part without the spaces it ends with; the ellipsis takes the style before it.
  const auto kept = [&](qsizetype keep) {
    QString part = rest.left(keep);
    while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
    return part;
  };
  const auto detailIn = [&](const QString &part) {
    return detailFrom >= 0 && detailFrom < part.size() ? detailFrom : -1;
  };
  const auto widthOf = [&](const QString &part) {
    QTextLayout probe;
    formatShareText(probe, theme, palette, part + QChar(0x2026), detailIn(part));
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    const double natural = line.naturalTextWidth();
    probe.endLayout();
    return natural;
  };
  // The longest start of the rest that fits with its ellipsis.
  qsizetype low = 0;
  qsizetype high = rest.size();
  while (low < high) {
    const qsizetype mid = (low + high + 1) / 2;
    if (widthOf(kept(mid)) <= width)
      low = mid;
    else
      high = mid - 1;
  }
  const QString part = kept(low);
  formatShareText(out.layout, theme, palette, part + QChar(0x2026), detailIn(part));
  out.layout.setTextOption(option);
  out.layout.beginLayout();
  out.line = out.layout.createLine();
  out.line.setLineWidth(std::max(1.0, width));
}

}  // namespace

struct ReportShareLabel::Laid {
  int width = 0;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  ShareLabelLayout text;
  std::unique_ptr<CutLine> cut;  // made when first painted
};

ReportShareLabel::~ReportShareLabel() = default;

int ReportShareLabel::heightForWidth(int width) const {
  // The isolates around the name and its count follow the direction: measures kept for one
  // direction are not the other's.
  if (layoutDirection() != m_measuredDirection) {
    m_heights.clear();
    m_naturalWidth.reset();
    m_measuredDirection = layoutDirection();
  }
  if (const auto it = m_heights.constFind(width); it != m_heights.constEnd()) return *it;
  if (!m_naturalWidth) {
    ShareLabelLayout whole;
    layOutShareLabel(whole, theme(), glass(), m_label, m_detail, kUnbrokenWidth, layoutDirection());
    m_naturalWidth = whole.layout.lineAt(0).naturalTextWidth();
  }
  int height = 0;
  if (*m_naturalWidth <= width) {
    // All on one line: nothing to break.
    height = int(std::ceil(QFontMetricsF(theme().font(TextRole::bodyMedium)).height()));
  } else {
    const Laid &laid = laidAt(width);
    height = int(std::ceil(std::max(1, laid.text.lines) * laid.text.lineHeight));
  }
  if (m_heights.size() >= 8) m_heights.clear();
  m_heights.insert(width, height);
  return height;
}

ReportShareLabel::Laid &ReportShareLabel::laidAt(int width) const {
  if (!m_laid || m_laid->width != width || m_laid->direction != layoutDirection()) {
    m_laid = std::make_unique<Laid>();
    m_laid->width = width;
    m_laid->direction = layoutDirection();
    layOutShareLabel(m_laid->text, theme(), glass(), m_label, m_detail, width, layoutDirection());
  }
  return *m_laid;
}

void ReportShareLabel::kitChanged() {
  m_heights.clear();
  m_naturalWidth.reset();
  m_hint.reset();
  m_laid.reset();
  KitWidget::kitChanged();
}

QSize ReportShareLabel::sizeHint() const {
  if (m_hint) return *m_hint;
  const QFontMetricsF fm(theme().font(TextRole::bodyMedium));
  const QString whole = m_detail ? m_label + QStringLiteral("  ") + *m_detail : m_label;
  m_hint = QSize(int(std::ceil(fm.horizontalAdvance(whole))) + 1, int(std::ceil(fm.height())));
  return *m_hint;
}

QSize ReportShareLabel::minimumSizeHint() const {
  return {0, sizeHint().height()};
}

void ReportShareLabel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setPen(glass().text);
  Laid &laid = laidAt(width());
  for (int i = 0; i < laid.text.lines; ++i) {
    const QTextLine line = laid.text.layout.lineAt(i);
    if (i + 1 == laid.text.lines && laid.text.cut) {
      // The rest of the text cut to the width, the detail still small and grey.
      if (!laid.cut) {
        // The line is aligned when drawn, so no offset of our own is added.
        laid.cut = std::make_unique<CutLine>();
        layOutCutLine(*laid.cut, laid.text, theme(), glass(), line.textStart(), width(),
                      shareLabelOption(layoutDirection()));
        laid.cut->line.setPosition(QPointF(0, line.y()));
        laid.cut->layout.endLayout();
      }
      laid.cut->layout.draw(&p, QPointF(0, 0));
      continue;
    }
    line.draw(&p, QPointF(0, 0));
  }
}

ReportShareRow::ReportShareRow(const Translations &translations, const QString &label,
                               const std::optional<QString> &detail, const QString &amount,
                               int percent, std::optional<QColor> colour, QWidget *parent)
    : QWidget(parent), m_bar(new ReportShareBar(percent, colour)) {
  auto *amountText = new KitText(amount, KitTextStyle::of(TextRole::bodyMedium)
                                             .tabularDigits()
                                             .aligned(Qt::AlignTrailing | Qt::AlignVCenter));
  auto *percentText =
      new KitText(translations.text(TextKey(u"reports.percent"), {{"n", QString::number(percent)}}),
                  KitTextStyle::of(TextRole::bodySmall)
                      .secondary()
                      .tabularDigits()
                      .aligned(Qt::AlignTrailing | Qt::AlignVCenter));
  percentText->setFixedWidth(report_metrics::percentBox);
  auto *line = new QHBoxLayout;
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  line->addWidget(new ReportShareLabel(label, detail), 1);
  line->addSpacing(report_metrics::rowGap);
  line->addWidget(amountText);
  line->addWidget(percentText);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, report_metrics::shareRowPad, 0, report_metrics::shareRowPad);
  column->setSpacing(report_metrics::shareRowPad);
  column->addLayout(line);
  column->addWidget(m_bar);
}
