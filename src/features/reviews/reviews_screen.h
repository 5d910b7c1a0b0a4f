#pragma once

#include "core/api/app_error.h"
#include "core/i18n/text_key.h"
#include "core/state/notifier.h"
#include "features/reviews/review.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class EmptyState;
class GlassButton;
class PageScaffold;
class RatingSummary;
class ReviewCard;
class ReviewsFilterBar;
class StateScope;
class QVBoxLayout;

// The guest reviews of the selected branch behind the feature flag "reviews": the rating
// summary, the filters, the cards with their "new" marks and actions, paging and pull to
// refresh. With the flag off it shows why and asks the server for nothing.
class ReviewsScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ReviewsScreen(StateScope &scope, QWidget *parent = nullptr);
  ~ReviewsScreen() override;

  bool featureOn() const;
  PageScaffold *scaffold() const { return m_scaffold; }
  ReviewsFilterBar *filterBar() const { return m_filterBar; }
  QWidget *body() const { return m_body; }
  QList<ReviewCard *> cards() const;
  ReviewCard *cardOf(const QString &reviewId) const;
  RatingSummary *summary() const;
  EmptyState *emptyState() const;
  GlassButton *loadMoreButton() const;
  // No rebuild is queued.
  bool isSettled() const { return !m_rebuildQueued; }

  QCoro::Task<> refreshReviews();
  QCoro::Task<> loadMoreReviews();
  QCoro::Task<> openReplySheet(Review review);
  QCoro::Task<> confirmRemoveReply(Review review);
  QCoro::Task<> toggleReviewHidden(Review review);
  QCoro::Task<> pickTarget();
  QCoro::Task<> pickRating();
  QCoro::Task<> pickStatus();

 private:
  void buildScaffold();
  void followReviews();
  void rebuildFilterBar();
  void followProductNames();
  void scheduleRebuild();
  void rebuildBody();
  QWidget *buildList();
  void reportReviewAction(const std::optional<AppError> &error, const TextKey &key);

  StateScope &m_scope;
  std::shared_ptr<ValueNotifier<bool>> m_flag;
  bool m_following = false;
  bool m_builtOn = false;  // the switch the page was built for
  bool m_rebuildQueued = false;
  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  QVBoxLayout *m_barLayout = nullptr;
  ReviewsFilterBar *m_filterBar = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  QWidget *m_shown = nullptr;
  // Ids whose "new" outline has been shown, so a rebuild does not fade it in again.
  QSet<QString> m_outlined;
};
