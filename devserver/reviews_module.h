#pragma once

#include "table_service_access.h"

#include <QDateTime>
#include <QHash>

#include <optional>
#include <vector>

// What a guest wrote about a branch or one of its products, with the venue's answer.
struct GuestReviewRecord {
  QString id;
  QString branchId;
  std::optional<QString> productId;  // none: the venue itself
  int rating = 5;
  QString comment;
  QString nickname;
  QString tableName;
  QDateTime createdAt;  // UTC, unique per company so a cursor never skips one
  bool hidden = false;
  QDateTime hiddenAt;
  std::optional<QString> replyText;
  QDateTime repliedAt;
  std::optional<QString> repliedByName;
};

// What a guest sends through the guest menu; the test control stands in for it.
struct GuestReviewInput {
  QString branchId;
  std::optional<QString> productId;
  int rating = 5;
  QString comment;
  QString nickname;
  QString tableName;
};

// Guest reviews of a company's branches: GET /branches/{id}/reviews (paged newest first, with
// the summary of the chosen target), PUT /reviews/{id}/reply and PATCH /reviews/{id}.
class ReviewsModule : public ServerModule {
 public:
  static constexpr int kDefaultLimit = 20;
  static constexpr int kMaxLimit = 100;
  static constexpr qsizetype kReplyMax = 1000;

  ReviewsModule(TableServiceAccess &access, TenantStore &tenants, RealtimeHub &realtime)
      : m_access(access), m_tenants(tenants), m_realtime(realtime) {}
  void addRoutes(RouteTable &routes) override;
  // Lays down each tenant's seeded "reviews".
  void reset() override;

  // A new guest review, created now, announced with "review.created" to the company's
  // sockets. Gives its id; none when the tenant or branch is unknown or the rating is not 1-5.
  std::optional<QString> addGuestReview(const QString &tenant, const GuestReviewInput &input);
  std::vector<GuestReviewRecord> &of(const QString &tenantId) { return m_reviews[tenantId]; }

  static Json toJson(const GuestReviewRecord &review);

 private:
  HttpReply list(const RouteContext &context);
  HttpReply reply(const RouteContext &context);
  HttpReply setHidden(const RouteContext &context);
  // The review of the caller's company at a branch they reach, or the refusal.
  std::optional<HttpReply> findReview(const RouteContext &context, Caller &caller,
                                      GuestReviewRecord **review);
  QDateTime uniqueInstant(const QString &tenantId, QDateTime at) const;

  TableServiceAccess &m_access;
  TenantStore &m_tenants;
  RealtimeHub &m_realtime;
  QHash<QString, std::vector<GuestReviewRecord>> m_reviews;
  int m_nextId = 1;
};
