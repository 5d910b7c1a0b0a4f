/*
 * Builds the rating summary once, in the constructor, from a ReviewSummary: a head with average,
 * stars and counts, and a distribution of five bars. Both go into a SummaryColumns, which has no
 * Qt layout and instead measures and places them itself, choosing the arrangement from its own
 * width. Parts that do not apply to the figures are not created, so their pointers stay null.
 * Nothing here updates the widgets afterwards; other figures need a new RatingSummary.
 */
#include "features/reviews/rating_summary.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "design/flow_layout.h"
#include "design/kit_text.h"
#include "features/reviews/rating_bar_row.h"
#include "features/reviews/review_icon.h"
#include "features/reviews/star_rating.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSummaryPad = 16;
constexpr int kHeadMin = 120;
constexpr int kHeadMax = 200;
constexpr int kColumnGap = 24;
constexpr int kStackGap = 16;
constexpr int kSummaryStars = 20;
constexpr int kHiddenIcon = 15;

GlassStyle summaryStyle() {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.radius = 24;
  style.padding = QMarginsF(kSummaryPad, kSummaryPad, kSummaryPad, kSummaryPad);
  return style;
}

// The height a widget needs at this width. Widgets whose height does not depend on width, or that
// answer with a negative value, count with their size hint.
int heightAt(const QWidget *widget, int width) {
  const int forWidth = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
  return forWidth >= 0 ? forWidth : widget->sizeHint().height();
}

// Lays the head and the distribution side by side or stacked, by the width it gets.
class SummaryColumns : public QWidget {
 public:
  SummaryColumns(QWidget *head, QWidget *distribution)
      : m_head(head), m_distribution(distribution) {
    // Both parts arrive without a parent; from here on this widget owns them, and resizeEvent is
    // what gives them a geometry.
    head->setParent(this);
    distribution->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool sideBySide(int width) const { return width >= RatingSummary::kSideBySideFrom; }
  // The clamp keeps a short head from looking lost and a long text from starving the bars. At the
  // narrowest side by side width, 340, a head of 200 leaves 340 - 200 - 24 = 116 px, still above a
  // bar row's minimum of 104.
  int headWidth() const { return std::clamp(m_head->sizeHint().width(), kHeadMin, kHeadMax); }
  bool hasHeightForWidth() const override { return true; }
  // Must follow the same arithmetic as resizeEvent, otherwise the height asked for and the height
  // used drift apart and the parts are cut off or leave a gap.
  int heightForWidth(int width) const override {
    if (sideBySide(width))
      return std::max(heightAt(m_head, headWidth()),
                      heightAt(m_distribution, width - headWidth() - kColumnGap));
    return heightAt(m_head, width) + kStackGap + heightAt(m_distribution, width);
  }
  QSize sizeHint() const override { return {480, heightForWidth(480)}; }
  QSize minimumSizeHint() const override {
    return {m_distribution->minimumSizeHint().width(),
            heightForWidth(RatingSummary::kSideBySideFrom)};
  }

 protected:
  void resizeEvent(QResizeEvent *) override {
    const int w = width();
    QRect head, distribution;
    if (sideBySide(w)) {
      const int hw = headWidth();
      head = QRect(0, 0, hw, heightAt(m_head, hw));
      distribution = QRect(hw + kColumnGap, 0, w - hw - kColumnGap,
                           heightAt(m_distribution, w - hw - kColumnGap));
    } else {
      head = QRect(0, 0, w, heightAt(m_head, w));
      // QRect::bottom() is the last row inside the rectangle, hence the + 1: a head 80 px high has
      // bottom 79, and the distribution starts at 79 + 1 + 16 = 96.
      distribution = QRect(0, head.bottom() + 1 + kStackGap, w, heightAt(m_distribution, w));
    }
    // The rectangles above are worked out left to right; visualRect puts the head on the right in
    // right-to-left layouts.
    m_head->setGeometry(QStyle::visualRect(layoutDirection(), rect(), head));
    m_distribution->setGeometry(QStyle::visualRect(layoutDirection(), rect(), distribution));
  }

 private:
  QWidget *m_head;
  QWidget *m_distribution;
};
}  // namespace

int RatingSummary::roundedAverage(double average) {
  return int(std::round(average));
}

RatingSummary::RatingSummary(const ReviewSummary &summary, const Translations &translations,
                             QWidget *parent)
    : GlassSurface(summaryStyle(), parent), m_summary(summary) {
  setObjectName(QStringLiteral("ratingSummary"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  const auto n = [](qint64 value) {
    return TextArgs{{QStringLiteral("n"), QString::number(value)}};
  };

  m_head = new QWidget;
  auto *head = new QVBoxLayout(m_head);
  head->setContentsMargins(0, 0, 0, 0);
  head->setSpacing(0);
  // Exactly one branch runs: with ratings m_average and m_stars are set, without them only
  // m_noRatings is. Callers have to expect null from the getters of the other branch.
  if (summary.count() != 0) {
    const int rounded = roundedAverage(summary.average());
    const QString stars = translations.text(TextKey(u"reviews.rating_aria"), n(rounded));
    auto *figure = new QWidget;
    auto *flow = new FlowLayout(8, 4, figure);
    // The figure and the stars are each rounded from the raw average, so they can differ: 4.46
    // reads 4.5 but shows four stars, because 4.46 rounds to 4.
    m_average = new KitText(QLocale(translations.locale()).toString(summary.average(), 'f', 1),
                            KitTextStyle::of(TextRole::headlineMedium).weighted(700));
    m_average->setObjectName(QStringLiteral("ratingAverage"));
    flow->addWidget(m_average);
    m_stars = new StarRating(rounded, kSummaryStars, stars);
    flow->addWidget(m_stars);
    // Joins figure and stars into one name for the group, so that it can be read out as a single
    // statement.
    figure->setAccessibleName(m_average->text() + QStringLiteral(", ") + stars);
    head->addWidget(figure);
  } else {
    m_noRatings = new KitText(translations.text(TextKey(u"reviews.no_ratings")),
                              KitTextStyle::of(TextRole::titleMedium).weighted(600).lines(2));
    head->addWidget(m_noRatings);
  }
  head->addSpacing(4);
  m_count = new KitText(translations.text(TextKey(u"reviews.count"), n(summary.count())),
                        KitTextStyle::of(TextRole::bodyMedium).secondary().lines(2));
  head->addWidget(m_count);
  // Without hidden reviews no row is built and m_hidden stays null.
  if (summary.hiddenCount() > 0) {
    head->addSpacing(8);
    auto *hiddenRow = new QHBoxLayout;
    hiddenRow->setSpacing(4);
    hiddenRow->addWidget(new ReviewIcon(QStringLiteral("visibility_off_rounded"), kHiddenIcon,
                                        [](const GlassPalette &p) { return p.textSecondary; }),
                         0, Qt::AlignVCenter);
    m_hidden =
        new KitText(translations.text(TextKey(u"reviews.hidden_count"), n(summary.hiddenCount())),
                    KitTextStyle::of(TextRole::bodySmall).secondary().lines(2));
    hiddenRow->addWidget(m_hidden, 1);
    head->addLayout(hiddenRow);
  }
  head->addStretch(1);

  m_distribution = new QWidget;
  auto *bars = new QVBoxLayout(m_distribution);
  bars->setContentsMargins(0, 0, 0, 0);
  bars->setSpacing(0);
  qint64 most = 0;
  // The longest bar stands for the most frequent value, not for the total, so this maximum has to
  // be known before the first row is built.
  for (int stars = 1; stars <= 5; ++stars) most = std::max(most, summary.countOf(stars));
  for (int stars = 5; stars >= 1; --stars) {
    const qint64 count = summary.countOf(stars);
    // Counts of 10, 4 and 0 give 1.0, 0.4 and 0.0. With no ratings at all, the check avoids 0 / 0,
    // which is not a number.
    const double fraction = most == 0 ? 0.0 : double(count) / double(most);
    auto *row =
        new RatingBarRow(stars, count, fraction,
                         translations.text(TextKey(u"reviews.stars"), n(stars)) +
                             QStringLiteral(": ") + localNumber(count, translations.locale()));
    m_rows << row;
    bars->addWidget(row);
  }
  m_body = new SummaryColumns(m_head, m_distribution);
  setChild(m_body);
}

QString RatingSummary::averageText() const {
  return m_average ? m_average->text() : QString();
}

bool RatingSummary::isSideBySide() const {
  // The cast holds because the constructor sets m_body to a SummaryColumns and nothing else
  // assigns it. The body's own width decides, as in its layout, not the width of the surface
  // around it.
  return static_cast<const SummaryColumns *>(m_body)->sideBySide(m_body->width());
}
