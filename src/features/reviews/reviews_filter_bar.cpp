/*
 * Turns the current filter into the row of buttons above the reviews, and each tap into a signal.
 * The static functions work out the button texts from the filter, and the constructor calls them
 * once, so a bar does not follow a later change: whoever shows it builds a new one. A product's
 * name is looked up in the map handed in, which may not hold it.
 */
#include "features/reviews/reviews_filter_bar.h"

#include "core/i18n/translations.h"
#include "design/flow_layout.h"
#include "design/glass_icon_button.h"
#include "features/reviews/review_filter_button.h"

QString ReviewsFilterBar::targetValue(const ReviewsFilter &filter, const ProductsById &products,
                                      const Translations &translations) {
  switch (filter.target) {
    case ReviewTarget::all:
      return translations.text(TextKey(u"reviews.target_all"));
    case ReviewTarget::cafe:
      return translations.text(TextKey(u"reviews.cafe"));
    case ReviewTarget::product:
      break;
  }
  // Without an id the lookup is skipped and found stands at the end, so a missing id and an id the
  // map lacks end in the same prompt to pick a product. With id p1 and p1 in the map, its name is
  // shown.
  const auto found = filter.productId ? products.constFind(*filter.productId) : products.cend();
  if (found == products.cend()) return translations.text(TextKey(u"reviews.pick_product"));
  return found->name();
}

QString ReviewsFilterBar::ratingValue(const ReviewsFilter &filter,
                                      const Translations &translations) {
  // No rating means every rating; a rating of 4 fills the n of the text with "4".
  if (!filter.rating) return translations.text(TextKey(u"reviews.rating_all"));
  return translations.text(TextKey(u"reviews.stars"),
                           {{QStringLiteral("n"), QString::number(*filter.rating)}});
}

QString ReviewsFilterBar::statusValue(const ReviewsFilter &filter,
                                      const Translations &translations) {
  if (!filter.status) return translations.text(TextKey(u"reviews.status_all"));
  return *filter.status == ReviewStatus::visible
             ? translations.text(TextKey(u"reviews.status_visible"))
             : translations.text(TextKey(u"reviews.status_hidden"));
}

ReviewsFilterBar::ReviewsFilterBar(const ReviewsFilter &filter, const ProductsById &products,
                                   const Translations &translations, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("reviewsFilterBar"));
  auto *flow = new FlowLayout(8, 8, this);
  flow->setContentsMargins(0, 0, 0, 0);
  m_target = new ReviewFilterButton(QStringLiteral("local_cafe_rounded"),
                                    translations.text(TextKey(u"reviews.filter_target")),
                                    targetValue(filter, products, translations));
  m_target->setObjectName(QStringLiteral("reviewsTargetFilter"));
  // The tap is passed on as a signal of the bar, which changes neither the filter nor its own
  // texts.
  connect(m_target, &Pressable::tapped, this, &ReviewsFilterBar::targetTapped);
  flow->addWidget(m_target);
  m_rating = new ReviewFilterButton(QStringLiteral("star_outline_rounded"),
                                    translations.text(TextKey(u"reviews.filter_rating")),
                                    ratingValue(filter, translations));
  m_rating->setObjectName(QStringLiteral("reviewsRatingFilter"));
  connect(m_rating, &Pressable::tapped, this, &ReviewsFilterBar::ratingTapped);
  flow->addWidget(m_rating);
  m_status = new ReviewFilterButton(QStringLiteral("visibility_rounded"),
                                    translations.text(TextKey(u"reviews.filter_status")),
                                    statusValue(filter, translations));
  m_status->setObjectName(QStringLiteral("reviewsStatusFilter"));
  connect(m_status, &Pressable::tapped, this, &ReviewsFilterBar::statusTapped);
  flow->addWidget(m_status);
  // The clear button exists only for a filter that differs from the default, so m_clear stays null
  // otherwise. A product target counts as a difference even before a product is set.
  if (!filter.isDefault()) {
    m_clear = new GlassIconButton(QStringLiteral("close_rounded"),
                                  translations.text(TextKey(u"reviews.clear_filters")));
    m_clear->setObjectName(QStringLiteral("reviewsClearFilters"));
    connect(m_clear, &Pressable::tapped, this, &ReviewsFilterBar::clearTapped);
    flow->addWidget(m_clear);
  }
}
