#pragma once

#include "models/date_time.h"
#include "models/json.h"
#include "models/model_enum.h"
#include "models/value_record.h"

#include <QString>

#include <optional>
#include <string_view>
#include <tuple>

// Whether guests see a review; sent and asked for by these names.
enum class ReviewStatus { visible, hidden };

template <>
struct EnumInfo<ReviewStatus> {
  static constexpr std::string_view name = "ReviewStatus";
  static constexpr std::array<std::string_view, 2> values{"visible", "hidden"};
};

// What the reviews are about: any, the venue itself (no product), or one product.
enum class ReviewTarget { all, cafe, product };

template <>
struct EnumInfo<ReviewTarget> {
  static constexpr std::string_view name = "ReviewTarget";
  static constexpr std::array<std::string_view, 3> values{"all", "cafe", "product"};
};

// The venue's answer to a review.
class ReviewReply {
 public:
  struct Fields {
    QString text;
    DateTime createdAt;
  };

  static constexpr std::string_view recordName = "ReviewReply";
  static constexpr auto recordFields() {
    return std::tuple{field("text", &Fields::text), field("createdAt", &Fields::createdAt)};
  }

  ReviewReply() = default;
  explicit ReviewReply(Fields fields) : m_fields(std::move(fields)) {}
  // Fails with ModelReadError on a missing or malformed "created_at".
  static ReviewReply fromJson(const Json &json);

  const QString &text() const { return m_fields.text; }
  const DateTime &createdAt() const { return m_fields.createdAt; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

// What a copy of a review changes; everything left out stays as it was.
struct ReviewChange {
  std::optional<ReviewReply> reply;
  bool clearReply = false;  // wins over reply
  std::optional<ReviewStatus> status;
  std::optional<DateTime> hiddenAt;  // kept from the old review when not given; none once visible
};

// A guest's review of the venue or of a product, as the list and both actions send it.
class Review {
 public:
  struct Fields {
    QString id;
    std::optional<QString> productId;  // none: a review of the venue
    qint64 rating = 0;
    QString comment;
    QString nickname;
    DateTime createdAt;
    std::optional<ReviewReply> reply;
    ReviewStatus status = ReviewStatus::visible;
    QString tableName;
    std::optional<DateTime> hiddenAt;
    std::optional<QString> repliedByName;
  };

  static constexpr std::string_view recordName = "Review";
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("productId", &Fields::productId),
                      field("rating", &Fields::rating),
                      field("comment", &Fields::comment),
                      field("nickname", &Fields::nickname),
                      field("createdAt", &Fields::createdAt),
                      field("reply", &Fields::reply),
                      field("status", &Fields::status),
                      field("tableName", &Fields::tableName),
                      field("hiddenAt", &Fields::hiddenAt),
                      field("repliedByName", &Fields::repliedByName)};
  }

  Review() = default;
  explicit Review(Fields fields) : m_fields(std::move(fields)) {}
  // Fails with ModelReadError on a missing id or time, or a malformed date.
  static Review fromJson(const Json &json);

  Review copyWith(const ReviewChange &change) const;

  const QString &id() const { return m_fields.id; }
  const std::optional<QString> &productId() const { return m_fields.productId; }
  qint64 rating() const { return m_fields.rating; }
  const QString &comment() const { return m_fields.comment; }
  const QString &nickname() const { return m_fields.nickname; }
  const DateTime &createdAt() const { return m_fields.createdAt; }
  const std::optional<ReviewReply> &reply() const { return m_fields.reply; }
  ReviewStatus status() const { return m_fields.status; }
  const QString &tableName() const { return m_fields.tableName; }
  const std::optional<DateTime> &hiddenAt() const { return m_fields.hiddenAt; }
  const std::optional<QString> &repliedByName() const { return m_fields.repliedByName; }
  bool isHidden() const { return m_fields.status == ReviewStatus::hidden; }
  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
