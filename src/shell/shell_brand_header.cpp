/*
 * Paints a square mark and, in the full form, the company name wrapped beside it. heightForWidth
 * and paintEvent both wrap through nameLines with the width left after the mark and gap, so the
 * height asked for matches the lines drawn. A change to either calculation has to be made in both.
 * Right-to-left layouts mirror the mark and the text.
 */
#include "shell/shell_brand_header.h"

#include "design/line_metrics.h"
#include "design/logo_mark.h"
#include "shell/shell_tokens.h"

#include <QPainter>
#include <QtMath>
#include <QTextBoundaryFinder>

namespace tb = tokens::shell::brand;

ShellBrandHeader::ShellBrandHeader(bool compact, QWidget *parent)
    : KitWidget(parent), m_compact(compact) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Only the full form wraps text, so only there does the height depend on the width.
  policy.setHeightForWidth(!compact);
  setSizePolicy(policy);
}

void ShellBrandHeader::setCompanyName(const QString &name) {
  if (name == m_name) return;
  m_name = name;
  setAccessibleName(name);
  // A longer name may need a second line, hence the new layout; the repaint covers a name that
  // leaves the size unchanged.
  updateGeometry();
  update();
}

QString ShellBrandHeader::initialOf(const QString &name) {
  if (name.isEmpty()) return {};
  // A user-perceived character: a letter with its accents, a flag, a skin-toned emoji.
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
  const qsizetype end = graphemes.toNextBoundary();
  // The boundary is counted in UTF-16 units: an e followed by a combining accent ends at 2, and
  // both are kept. If no boundary is found, one unit is taken.
  return name.left(end > 0 ? end : 1).toUpper();
}

QString ShellBrandHeader::initial() const {
  return initialOf(m_name);
}

QStringList ShellBrandHeader::nameLines(double width) const {
  // At most two lines; the second ends in an ellipsis when the name goes on.
  const QFont font = theme().font(TextRole::titleMedium);
  return wrappedLines(font, m_name, width, tb::nameLines);
}

QSize ShellBrandHeader::sizeHint() const {
  if (m_compact) return QSize(tb::mark, tb::mark);
  // 120 is the preferred room for the name; heightForWidth subtracts the mark and gap again and
  // wraps to exactly that.
  return QSize(tb::mark + tb::nameGap + 120, heightForWidth(tb::mark + tb::nameGap + 120));
}

QSize ShellBrandHeader::minimumSizeHint() const {
  return QSize(tb::mark, tb::mark);
}

int ShellBrandHeader::heightForWidth(int width) const {
  if (m_compact || m_name.isEmpty()) return tb::mark;
  const double lineHeight = QFontMetricsF(theme().font(TextRole::titleMedium)).height();
  // The lower bound of 1 keeps the wrapping width positive when the header is narrower than its
  // mark and gap.
  const auto lines = nameLines(std::max(1, width - tb::mark - tb::nameGap));
  // The height never falls below the mark, and fractions round up: two lines of 22.5 need 45, two
  // of 22.3 also 45.
  return std::max(tb::mark, qCeil(lineHeight * double(lines.size())));
}

void ShellBrandHeader::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const GlassPalette &pal = glass();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Compact centres the mark across the width; otherwise it sits at the leading edge, which is the
  // right one in right-to-left layouts.
  const double markX = m_compact ? (width() - tb::mark) / 2.0 : (rtl ? width() - tb::mark : 0.0);
  const QRectF mark(markX, (height() - tb::mark) / 2.0, tb::mark, tb::mark);
  // Mark.
  if (m_name.isEmpty()) {
    paintLogoMark(p, mark);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(pal.accent);
    p.drawRoundedRect(mark, tb::markRadius, tb::markRadius);
    p.setFont(theme().font(TextRole::titleLarge));
    p.setPen(pal.onAccent);
    p.drawText(mark, Qt::AlignCenter, initial());
  }
  if (m_compact || m_name.isEmpty()) return;
  // Name beside the mark, two lines at most.
  const double textWidth = width() - tb::mark - tb::nameGap;
  const QFont font = theme().font(TextRole::titleMedium);
  const double lineHeight = QFontMetricsF(font).height();
  const QStringList lines = nameLines(textWidth);
  // In right-to-left layouts the mark takes the right end, so the text starts at 0.
  const double x = rtl ? 0 : tb::mark + tb::nameGap;
  // Centres the lines as a block: two lines of 20 in a height of 48 start at 4.
  double y = (height() - lineHeight * double(lines.size())) / 2;
  p.setFont(font);
  p.setPen(theme().style(TextRole::titleMedium).colour);
  for (const QString &line : lines) {
    p.drawText(QRectF(x, y, textWidth, lineHeight),
               (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, line);
    y += lineHeight;
  }
}
