/*
 * Reads a page of reviews and its summary from JSON. The summary is taken by pointer, so a page
 * without one gets a default summary.
 */
#include "features/reviews/review_summary.h"

#include "models/json_reader.h"

ReviewSummary ReviewSummary::fromJson(const Json *json) {
  if (!json || json->is_null()) return {};
  const JsonReader read(*json, "ReviewSummary");
  double average = 0;
  if (const Json *value = read.find("average")) {
    // An absent average stays 0, but one of another type is reported as an error before it is
    // converted.
    if (!value->is_number()) read.fail("average", "must be a number");
    average = value->get<double>();
  }
  std::array<qint64, 5> distribution{};
  if (const Json *counts = read.object("distribution")) {
    const JsonReader byStars(*counts, "ReviewSummary.distribution");
    static constexpr std::string_view kStarKeys[5] = {"1", "2", "3", "4", "5"};
    // Index 0 holds the one-star count and index 4 the five-star count; a star without an entry
    // counts 0.
    for (std::size_t i = 0; i < 5; ++i) distribution[i] = byStars.integer(kStarKeys[i], 0);
  }
  return ReviewSummary(average, read.integer("count", 0), distribution,
                       read.integer("hidden_count", 0));
}

ReviewsPage ReviewsPage::fromJson(const Json &json) {
  const JsonReader read(json, "ReviewsPage");
  return ReviewsPage{read.recordList<Review>("items"),
                     ReviewSummary::fromJson(read.object("summary"))};
}
