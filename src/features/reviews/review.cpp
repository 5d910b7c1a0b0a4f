/*
 * Reads reviews and their replies from JSON and derives changed copies of a review. Optional parts
 * are checked for their type before they are read, and absent texts and ratings mostly have
 * defaults.
 */
#include "features/reviews/review.h"

#include "models/json_reader.h"

ReviewReply ReviewReply::fromJson(const Json &json) {
  const JsonReader read(json, "ReviewReply");
  return ReviewReply(Fields{read.text("text", QString()), read.dateTime("created_at")});
}

Review Review::fromJson(const Json &json) {
  const JsonReader read(json, "Review");
  std::optional<ReviewReply> reply;
  // A null or any other value that is not an object means no reply.
  if (const Json *value = read.find("reply"); value && value->is_object())
    reply = ReviewReply::fromJson(*value);
  const Json *status = read.find("status");
  // Any status other than the exact text "hidden", or none, makes the review visible.
  const bool hidden = status && status->is_string() && status->get<std::string>() == "hidden";
  // Anything but a non-empty text (a number, an object) is no hiding time.
  std::optional<DateTime> hiddenAt;
  if (const Json *value = read.find("hidden_at");
      value && value->is_string() && !value->get<std::string>().empty())
    hiddenAt = read.dateTime("hidden_at");
  return Review(Fields{
      read.text("id"),
      read.optionalText("product_id"),
      read.integer("rating", 0),
      read.text("comment", QString()),
      read.text("nickname", QString()),
      read.dateTime("created_at"),
      std::move(reply),
      hidden ? ReviewStatus::hidden : ReviewStatus::visible,
      read.text("table_name", QString()),
      hiddenAt,
      read.optionalText("replied_by_name"),
  });
}

Review Review::copyWith(const ReviewChange &change) const {
  Fields fields = m_fields;
  // Clearing wins if a change both clears and sets the reply.
  if (change.clearReply)
    fields.reply.reset();
  else if (change.reply)
    fields.reply = change.reply;
  if (change.status) fields.status = *change.status;
  // Tests the status after the change: a visible review loses its hiding time even if the change
  // brings one, while a hidden one keeps the old time unless a new one is given.
  if (fields.status == ReviewStatus::visible)
    fields.hiddenAt.reset();
  else if (change.hiddenAt)
    fields.hiddenAt = change.hiddenAt;
  return Review(std::move(fields));
}
