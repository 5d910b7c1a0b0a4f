#pragma once

#include "table_service_fixture.h"

#include <QString>

#include <optional>

namespace reviews_testing {

// A manager of the demo café with no guest reviews yet: each case writes its own.
class ReviewsFixture : public features_testing::TableServiceFixture {
 protected:
  void SetUp() override;

  static inline const QString kHall = QStringLiteral("b-hall");
  static inline const QString kTerrace = QStringLiteral("b-terrace");
  static inline const QString kHallPath = QStringLiteral("/branches/b-hall/reviews");

  struct Written {
    QString branchId = QStringLiteral("b-hall");
    std::optional<QString> productId;
    int rating = 5;
    QString comment = QStringLiteral("Lovely");
    QString nickname = QStringLiteral("Guest");
    QString tableName = QStringLiteral("Hall 1");
    bool hidden = false;
    std::optional<QString> reply;
  };
  // A review written `minutesAgo` before now, put on the server without any event. Its id.
  QString writeReview(const Written &review, int minutesAgo);
  // `count` reviews of the hall, a minute apart going back from `newestMinutesAgo`.
  QStringList writeHallReviews(int count, int newestMinutesAgo = 1);
  // A guest's review arriving now, announced to the realtime channel as a guest's would be.
  QString guestWrites(const Written &review);
  // Answers a review on the server alone, as another device would.
  void replyOnServer(const QString &reviewId, const QString &text);
  // Turns the feature flag "reviews" on or off in the server's configuration and fetches it.
  void setReviewsFlag(bool on);
  // A product of the menu under an id of the case's choosing.
  void addProduct(const QString &id, const QString &name);
  void renameProduct(const QString &id, const QString &name);
  // The server's own record of a review's reply text, none when it has none.
  std::optional<QString> serverReply(const QString &reviewId);
};

}  // namespace reviews_testing
