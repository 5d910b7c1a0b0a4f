/*
 * Shows the reviews page: the filter bar, the rating summary and a card for each review, or a
 * placeholder when the feature is off. buildScaffold makes the page frame and runs again for a new
 * language, filter or feature switch; rebuildBody remakes only the part below the filters when the
 * reviews notifier changes. Taps on a card or a filter button start coroutines that may open a
 * sheet, a question or a picker and then call a notifier, whose change comes back as a queued
 * rebuild. These coroutines check a QPointer to the screen after each wait, since the page can be
 * closed meanwhile.
 */
#include "features/reviews/reviews_screen.h"

#include "core/api/error_message.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/confirm_action.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/loading_view.h"
#include "design/modal_surface.h"
#include "design/option_picker.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/toast.h"
#include "features/common/product_image_cache.h"
#include "features/reviews/product_names_notifier.h"
#include "features/reviews/rating_summary.h"
#include "features/reviews/reply_sheet.h"
#include "features/reviews/review_card.h"
#include "features/reviews/reviews_filter_bar.h"
#include "features/reviews/reviews_notifier.h"
#include "shell/refresh_with_toast.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kReviewsColumn = 720;
constexpr int kReviewsGap = 12;
constexpr int kReviewsBlockGap = 16;

// Without loaded names the map is empty, so cards get no product and the target picker lists none.
ProductsById reviewProducts(StateScope &scope) {
  return scope.read<ProductNamesNotifier>().value().valueOr({});
}
}  // namespace

ReviewsScreen::ReviewsScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("reviewsScreen"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_flag = scope.read<RemoteConfigNotifier>().featureFlagNotifier(Feature::reviews);
  // The page is built anew later, never inside the tap of one of its own controls.
  const auto rebuildLater = [this] {
    // Queued with the screen as context, so the call is dropped if the screen is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { buildScaffold(); }, Qt::QueuedConnection);
  };
  // A new answer of the remote configuration with the same switch changes nothing here.
  connect(m_flag.get(), &NotifierBase::changed, this, [this, rebuildLater] {
    if (featureOn() != m_builtOn) rebuildLater();
  });
  connect(&scope.read<Translations>(), &Translations::changed, this, rebuildLater);
  auto *reload = new QShortcut(QKeySequence::Refresh, this);
  reload->setContext(Qt::WidgetWithChildrenShortcut);
  connect(reload, &QShortcut::activated, this, [this] {
    if (featureOn()) refreshReviews();
  });
  buildScaffold();
}

ReviewsScreen::~ReviewsScreen() = default;

bool ReviewsScreen::featureOn() const {
  return m_flag->value();
}

// Connects only the first time: buildScaffold calls it at each build with the feature on, and
// repeated connections would multiply the rebuilds. The connections stay if the feature is
// switched off later; the handlers then stop at the null m_bodyLayout or build the disabled page
// again.
void ReviewsScreen::followReviews() {
  if (m_following) return;
  m_following = true;
  const auto later = [this] { scheduleRebuild(); };
  connect(&m_scope.read<ReviewsNotifier>(), &NotifierBase::changed, this, later);
  // New names go to the cards and the filter bar shown; the page stays as it is.
  connect(&m_scope.read<ProductNamesNotifier>(), &NotifierBase::changed, this, [this] {
    QMetaObject::invokeMethod(
        this, [this] { followProductNames(); }, Qt::QueuedConnection);
  });
  connect(&m_scope.read<ReviewsFilterNotifier>(), &NotifierBase::changed, this, [this] {
    QMetaObject::invokeMethod(
        this, [this] { buildScaffold(); }, Qt::QueuedConnection);
  });
}

void ReviewsScreen::buildScaffold() {
  const Translations &translations = m_scope.read<Translations>();
  auto *back = new GlassBackButton(translations.text(TextKey(u"common.back")));
  connect(back, &Pressable::tapped, this, [this] {
    if (Navigator *navigator = Navigator::of(this)) navigator->pop();
  });
  PageScaffoldFields fields;
  fields.title = translations.text(TextKey(u"reviews.title"));
  fields.leading = back;
  // These point into the page about to be replaced, so they are cleared first. A null m_bodyLayout
  // also tells the other methods that there is no list to work on.
  m_filterBar = nullptr;
  m_barLayout = nullptr;
  m_shown = nullptr;
  m_bodyLayout = nullptr;
  m_builtOn = featureOn();
  if (!featureOn()) {
    // Nothing of the reviews is read here: reading it would ask the server.
    m_body = new EmptyState(QStringLiteral("comments_disabled_rounded"),
                            translations.text(TextKey(u"reviews.disabled")),
                            translations.text(TextKey(u"reviews.disabled_body")));
    m_body->setObjectName(QStringLiteral("reviewsDisabled"));
    fields.body = m_body;
    auto *page = new PageScaffold(std::move(fields));
    if (m_scaffold) {
      // replaceWidget hands back the old layout item, which the caller owns; the old page itself
      // is not deleted by it, hence the second delete.
      delete m_layout->replaceWidget(m_scaffold, page);
      delete m_scaffold;
    } else {
      m_layout->addWidget(page);
    }
    m_scaffold = page;
    return;
  }
  followReviews();
  fields.subtitle = translations.text(TextKey(u"reviews.subtitle"));
  auto *barBox = new QWidget;
  m_barLayout = new QVBoxLayout(barBox);
  // In the column of the summary and the cards, with room before the summary.
  m_barLayout->setContentsMargins(0, 0, 0, kReviewsBlockGap);
  rebuildFilterBar();
  fields.headerBottom = barBox;
  m_body = new QWidget;
  m_body->setObjectName(QStringLiteral("reviewsBody"));
  m_bodyLayout = new QVBoxLayout(m_body);
  m_bodyLayout->setSpacing(0);
  m_bodyLayout->setContentsMargins(0, 0, 0, 0);
  fields.slivers = {m_body};
  // The filters, the summary and the cards share the page's column, in its middle.
  fields.limitWidth = true;
  fields.columnWidth = kReviewsColumn;
  fields.centreColumn = true;
  fields.onRefresh = [this] { return refreshReviews(); };
  // The new page must be in m_scaffold before rebuildBody runs, which reads its scroll bar.
  m_scaffold = placeScaffold(m_layout, m_scaffold, new PageScaffold(std::move(fields)), m_body);
  rebuildBody();
}

void ReviewsScreen::rebuildFilterBar() {
  if (!m_barLayout) return;
  auto *bar = new ReviewsFilterBar(m_scope.read<ReviewsFilterNotifier>().value(),
                                   reviewProducts(m_scope), m_scope.read<Translations>());
  connect(bar, &ReviewsFilterBar::targetTapped, this, [this] { pickTarget(); });
  connect(bar, &ReviewsFilterBar::ratingTapped, this, [this] { pickRating(); });
  connect(bar, &ReviewsFilterBar::statusTapped, this, [this] { pickStatus(); });
  // Clearing only changes the filter; its notifier then queues a new page, so the bar is not
  // deleted inside its own tap.
  connect(bar, &ReviewsFilterBar::clearTapped, this,
          [this] { m_scope.read<ReviewsFilterNotifier>().clear(); });
  if (m_filterBar) {
    delete m_barLayout->replaceWidget(m_filterBar, bar);
    delete m_filterBar;
  } else {
    m_barLayout->addWidget(bar);
  }
  m_filterBar = bar;
}

// Hands the cards shown their product anew without rebuilding them. A review without a product id,
// or with an id the names lack, is handed none.
void ReviewsScreen::followProductNames() {
  if (!m_bodyLayout) return;
  rebuildFilterBar();
  const ProductsById products = reviewProducts(m_scope);
  for (ReviewCard *card : cards()) {
    std::optional<Product> product;
    if (const std::optional<QString> &id = card->review().productId()) {
      const auto found = products.constFind(*id);
      if (found != products.cend()) product = *found;
    }
    card->setProduct(product);
  }
}

// The cards from top to bottom. findChildren follows the object tree, not the layout, so they are
// sorted by their vertical position in the window. The list is empty on the disabled page and
// while no cards are shown.
QList<ReviewCard *> ReviewsScreen::cards() const {
  if (!m_bodyLayout) return {};
  QList<ReviewCard *> found = m_body->findChildren<ReviewCard *>();
  std::sort(found.begin(), found.end(), [](ReviewCard *a, ReviewCard *b) {
    return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
  });
  return found;
}

ReviewCard *ReviewsScreen::cardOf(const QString &reviewId) const {
  for (ReviewCard *card : cards())
    if (card->review().id() == reviewId) return card;
  return nullptr;
}

// Null on the disabled page, and also while the spinner or an error stands in place of the list.
RatingSummary *ReviewsScreen::summary() const {
  return m_bodyLayout ? m_body->findChild<RatingSummary *>() : nullptr;
}

// On the disabled page the body is itself the EmptyState, and findChild looks only at descendants,
// so the cast comes first. Otherwise it is the error or the message of an empty list, or null.
EmptyState *ReviewsScreen::emptyState() const {
  if (!m_body) return nullptr;
  if (auto *whole = qobject_cast<EmptyState *>(m_body)) return whole;
  return m_body->findChild<EmptyState *>();
}

GlassButton *ReviewsScreen::loadMoreButton() const {
  return m_bodyLayout ? m_body->findChild<GlassButton *>(QStringLiteral("reviewsLoadMore"))
                      : nullptr;
}

void ReviewsScreen::scheduleRebuild() {
  // One rebuild per turn of the event loop, never inside the tap of a card it replaces.
  if (m_rebuildQueued) return;
  m_rebuildQueued = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the rebuild, so a change made during it can queue the next. setHidden
    // publishes the count and then the review, and both end in one rebuild.
    m_rebuildQueued = false;
    rebuildBody();
  });
}

// Picks one of three bodies: an error with a retry, a spinner, or the list. Loading goes before an
// error or an old list, so a retry or a new filter shows the spinner at once.
void ReviewsScreen::rebuildBody() {
  if (!m_bodyLayout) return;
  // Read before the old body is deleted, since a shorter page would pull the scroll bar back.
  const int scroll = m_scaffold->scrollArea()->verticalScrollBar()->value();
  delete m_shown;
  m_shown = nullptr;
  const Translations &translations = m_scope.read<Translations>();
  ReviewsNotifier &reviews = m_scope.read<ReviewsNotifier>();
  const ReviewsView &view = reviews.value();
  if (view.error && !view.loading) {
    QPointer<ReviewsScreen> self(this);
    m_shown =
        new EmptyState(QStringLiteral("cloud_off_rounded"), errorMessage(*view.error, translations),
                       std::nullopt, translations.text(TextKey(u"common.retry")), [self] {
                         if (self) self->m_scope.read<ReviewsNotifier>().invalidate();
                       });
  } else if (!view.value || view.loading) {
    m_shown = centredInBody(new ProgressSpinner);
  } else {
    m_shown = buildList();
  }
  m_bodyLayout->addWidget(m_shown, 1);
  // The list is built anew; the reader stays where they were.
  QPointer<QScrollBar> bar = m_scaffold->scrollArea()->verticalScrollBar();
  // The scroll range is not settled until the new widgets are laid out, so the position is set in
  // a later turn. The bar is held by QPointer as the page may be replaced before that.
  QTimer::singleShot(0, this, [bar, scroll] {
    if (bar) bar->setValue(scroll);
  });
}

// Needs a loaded value, which rebuildBody has checked before the call. The summary is shown even
// when there are no reviews; the empty message then goes below it, not in its place.
QWidget *ReviewsScreen::buildList() {
  const Translations &translations = m_scope.read<Translations>();
  const ReviewsState &state = *m_scope.read<ReviewsNotifier>().value().value;
  const ProductsById products = reviewProducts(m_scope);
  auto *list = new QWidget;
  list->setObjectName(QStringLiteral("reviewsList"));
  auto *outer = new QVBoxLayout(list);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new RatingSummary(state.summary, translations));
  ProductImageCache *images = &m_scope.read<ProductImageCache>();
  for (qsizetype i = 0; i < state.items.size(); ++i) {
    const Review &review = state.items[i];
    // 16 before the first card, to set it apart from the summary, and 12 between cards.
    column->addSpacing(i == 0 ? kReviewsBlockGap : kReviewsGap);
    ReviewCard::Fields fields;
    fields.review = review;
    if (review.productId()) {
      const auto found = products.constFind(*review.productId());
      if (found != products.cend()) fields.product = *found;
    }
    fields.isNew = state.newIds.contains(review.id());
    // Cards are made anew at each rebuild, so m_outlined remembers which were animated: a new
    // review r1 is animated on its first build, and on the next keeps isNew but not the animation.
    fields.animateOutline = fields.isNew && !m_outlined.contains(review.id());
    if (fields.isNew) m_outlined.insert(review.id());
    auto *card = new ReviewCard(std::move(fields), translations, images);
    // The review is copied into the handlers, because the state it comes from is replaced with the
    // next change.
    connect(card, &ReviewCard::replyRequested, this, [this, review] { openReplySheet(review); });
    connect(card, &ReviewCard::removeReplyRequested, this,
            [this, review] { confirmRemoveReply(review); });
    connect(card, &ReviewCard::toggleHiddenRequested, this,
            [this, review] { toggleReviewHidden(review); });
    column->addWidget(card);
  }
  if (state.hasMore) {
    column->addSpacing(kReviewsBlockGap);
    auto *more = new GlassButton(translations.text(TextKey(u"reviews.load_more")),
                                 GlassButtonVariant::glass);
    more->setObjectName(QStringLiteral("reviewsLoadMore"));
    more->setIcon(QStringLiteral("expand_more_rounded"));
    more->setTapEnabled(!state.loadingMore);
    connect(more, &Pressable::tapped, this, [this] { loadMoreReviews(); });
    column->addWidget(more, 0, Qt::AlignHCenter);
  }
  column->addSpacing(kReviewsBlockGap);
  outer->addWidget(content);
  if (state.items.isEmpty()) {
    // The filter this list was built with is asked, not the one in the filter notifier, so the
    // message fits the list.
    const bool filtered = !m_scope.read<ReviewsNotifier>().filter().isDefault();
    auto *empty = new EmptyState(
        QStringLiteral("reviews_rounded"),
        filtered ? translations.text(TextKey(u"reviews.empty_filtered"))
                 : translations.text(TextKey(u"reviews.empty")),
        filtered ? std::nullopt
                 : std::optional<QString>(translations.text(TextKey(u"reviews.empty_body"))));
    outer->addWidget(empty, 1);
  } else {
    outer->addStretch(1);
  }
  return list;
}

// Reloads names and reviews together. The names are not waited for; they reach the cards through
// followProductNames.
QCoro::Task<> ReviewsScreen::refreshReviews() {
  m_scope.read<ProductNamesNotifier>().invalidate();
  co_await refreshWithToast(this, m_scope.read<Translations>(),
                            m_scope.read<ReviewsNotifier>().refresh());
}

QCoro::Task<> ReviewsScreen::loadMoreReviews() {
  QPointer<ReviewsScreen> self(this);
  StateScope &scope = m_scope;
  const bool loaded = co_await scope.read<ReviewsNotifier>().loadMore();
  // True also covers a page that was not needed or that a newer list overtook. Only a failure is
  // reported, with a general text because loadMore returns no error.
  if (!self || loaded) co_return;
  showToast(this, scope.read<Translations>().text(TextKey(u"errors.generic")), true);
}

void ReviewsScreen::reportReviewAction(const std::optional<AppError> &error, const TextKey &key) {
  const Translations &translations = m_scope.read<Translations>();
  if (error)
    showToast(this, errorMessage(*error, translations), true);
  else
    showToast(this, translations.text(key));
}

// The review is a parameter by value, so it outlives the card it came from, which may be rebuilt
// while the sheet is open.
QCoro::Task<> ReviewsScreen::openReplySheet(Review review) {
  const Translations &translations = m_scope.read<Translations>();
  const QString current = review.reply() ? review.reply()->text() : QString();
  QPointer<ReviewsScreen> self(this);
  StateScope &scope = m_scope;
  const SheetBuilder builder = [current, &translations](ModalSurface &surface) -> QWidget * {
    auto *sheet = new ReplySheet(current, translations);
    QPointer<ModalSurface> modal(&surface);
    QObject::connect(sheet, &ReplySheet::saved, sheet, [modal](const QString &text) {
      if (modal) modal->close(QVariant(text));
    });
    return sheet;
  };
  const std::optional<QVariant> chosen =
      co_await showAdaptiveSheet(this, translations.text(TextKey(u"reviews.reply_title")), builder);
  if (!self || !chosen) co_return;
  const QString text = chosen->toString();
  // Nothing is sent for a blank or unchanged text: " Thanks " over the reply "Thanks" stops here.
  // Removing a reply goes through confirmRemoveReply instead.
  if (text.trimmed().isEmpty() || text.trimmed() == current) co_return;
  const std::optional<AppError> error =
      co_await scope.read<ReviewsNotifier>().setReply(review, text);
  if (!self) co_return;
  reportReviewAction(error, TextKey(u"reviews.reply_saved"));
}

// Asks first, then goes through the same setReply as saving, so a refusal brings the reply back to
// the list.
QCoro::Task<> ReviewsScreen::confirmRemoveReply(Review review) {
  const Translations &translations = m_scope.read<Translations>();
  QPointer<ReviewsScreen> self(this);
  StateScope &scope = m_scope;
  const bool confirmed =
      co_await confirmAction(this, translations.text(TextKey(u"reviews.remove_reply")),
                             translations.text(TextKey(u"reviews.remove_reply_confirm")));
  if (!self || !confirmed) co_return;
  const QString none;
  const std::optional<AppError> error =
      co_await scope.read<ReviewsNotifier>().setReply(review, none);
  if (!self) co_return;
  reportReviewAction(error, TextKey(u"reviews.reply_removed"));
}

QCoro::Task<> ReviewsScreen::toggleReviewHidden(Review review) {
  const Translations &translations = m_scope.read<Translations>();
  QPointer<ReviewsScreen> self(this);
  StateScope &scope = m_scope;
  // Fixed before the question, so the question, the request and the toast all speak of the same
  // change. Only hiding asks; showing a review again goes straight to the request.
  const bool hide = !review.isHidden();
  if (hide) {
    const bool confirmed =
        co_await confirmAction(this, translations.text(TextKey(u"reviews.hide")),
                               translations.text(TextKey(u"reviews.hide_confirm")),
                               translations.text(TextKey(u"reviews.hide_body")));
    if (!self || !confirmed) co_return;
  }
  const std::optional<AppError> error =
      co_await scope.read<ReviewsNotifier>().setHidden(review, hide);
  if (!self) co_return;
  reportReviewAction(error,
                     hide ? TextKey(u"reviews.hidden_toast") : TextKey(u"reviews.shown_toast"));
}

QCoro::Task<> ReviewsScreen::pickStatus() {
  const Translations &translations = m_scope.read<Translations>();
  const ReviewsFilter filter = m_scope.read<ReviewsFilterNotifier>().value();
  // These values are compared with enumValueName for the mark and read back by enumFromName, so
  // they must stay the names of the enum. "all" is the extra one and stands for no filter.
  std::vector<PickerOption<QString>> options{
      {QStringLiteral("all"), translations.text(TextKey(u"reviews.status_all"))},
      {QStringLiteral("visible"), translations.text(TextKey(u"reviews.status_visible"))},
      {QStringLiteral("hidden"), translations.text(TextKey(u"reviews.status_hidden"))}};
  const QString marked = filter.status ? enumValueName(*filter.status) : QStringLiteral("all");
  QPointer<ReviewsScreen> self(this);
  StateScope &scope = m_scope;
  const std::optional<QString> chosen = co_await showOptionPicker<QString>(
      this, std::move(options), translations.text(TextKey(u"reviews.filter_status")), marked);
  if (!self || !chosen) co_return;
  ReviewsFilterNotifier &notifier = scope.read<ReviewsFilterNotifier>();
  // setStatus starts from the filter as it is now, not from the copy made above, so other choices
  // are kept.
  if (*chosen == QLatin1String("all"))
    notifier.setStatus(std::nullopt);
  else
    notifier.setStatus(enumFromName(*chosen, ReviewStatus::visible));
}

QCoro::Task<> ReviewsScreen::pickRating() {
  const Translations &translations = m_scope.read<Translations>();
  const ReviewsFilter filter = m_scope.read<ReviewsFilterNotifier>().value();
  // 0 stands for every rating, since stars begin at 1; the loop adds 5 down to 1 after it.
  std::vector<PickerOption<int>> options{{0, translations.text(TextKey(u"reviews.rating_all"))}};
  for (int stars = 5; stars >= 1; --stars)
    options.push_back({stars, translations.text(TextKey(u"reviews.stars"),
                                                {{QStringLiteral("n"), QString::number(stars)}})});
  const int marked = filter.rating.value_or(0);
  QPointer<ReviewsScreen> self(this);
  StateScope &scope = m_scope;
  const std::optional<int> chosen = co_await showOptionPicker<int>(
      this, std::move(options), translations.text(TextKey(u"reviews.filter_rating")), marked);
  if (!self || !chosen) co_return;
  scope.read<ReviewsFilterNotifier>().setRating(*chosen == 0 ? std::nullopt
                                                             : std::optional<int>(*chosen));
}

QCoro::Task<> ReviewsScreen::pickTarget() {
  const Translations &translations = m_scope.read<Translations>();
  const ReviewsFilter filter = m_scope.read<ReviewsFilterNotifier>().value();
  std::vector<PickerOption<QString>> options{
      {QStringLiteral("all"), translations.text(TextKey(u"reviews.target_all"))},
      {QStringLiteral("cafe"), translations.text(TextKey(u"reviews.cafe"))}};
  QList<Product> products = reviewProducts(m_scope).values();
  // The map's own order means nothing to a reader, so the products are sorted by name, with small
  // and capital letters treated alike.
  std::sort(products.begin(), products.end(), [](const Product &a, const Product &b) {
    return a.name().toLower() < b.name().toLower();
  });
  // The prefix keeps product ids apart from the two fixed values: a product with the id cafe
  // becomes p:cafe, and mid(2) below takes the prefix off again.
  for (const Product &product : products)
    options.push_back({QStringLiteral("p:") + product.id(), product.name()});
  QString marked = QStringLiteral("all");
  if (filter.target == ReviewTarget::cafe) marked = QStringLiteral("cafe");
  if (filter.target == ReviewTarget::product)
    marked = QStringLiteral("p:") + filter.productId.value_or(QString());
  QPointer<ReviewsScreen> self(this);
  StateScope &scope = m_scope;
  const std::optional<QString> chosen = co_await showOptionPicker<QString>(
      this, std::move(options), translations.text(TextKey(u"reviews.filter_target")), marked);
  if (!self || !chosen) co_return;
  ReviewsFilterNotifier &notifier = scope.read<ReviewsFilterNotifier>();
  if (*chosen == QLatin1String("all"))
    notifier.setTarget(ReviewTarget::all);
  else if (*chosen == QLatin1String("cafe"))
    notifier.setTarget(ReviewTarget::cafe);
  else
    notifier.setTarget(ReviewTarget::product, chosen->mid(2));
}
