/*
 * Builds one review as a column on a glass panel and keeps the few parts that change later. The
 * constructor stores the fields, build() creates the widgets from them once, and the outline
 * animation is connected only after that, because its layer is made in build(). Taps leave as
 * signals and change nothing here; afterwards only setProduct() and kitChanged() alter what is
 * shown. Optional parts such as the comment, the reply and its buttons stay null when the review
 * has none, so callers of their getters must check.
 */
#include "features/reviews/review_card.h"

#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "design/colour_math.h"
#include "design/flow_layout.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"
#include "design/kit_text.h"
#include "design/pill_badge.h"
#include "features/reviews/review_avatar.h"
#include "features/reviews/review_colours.h"
#include "features/reviews/review_icon_button.h"
#include "features/reviews/star_rating.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kCardPad = 16;
constexpr double kCardRadius = 24;
constexpr double kCardOutline = 1.5;
constexpr int kCardOutlineMs = 400;
constexpr int kCardStars = 18;
constexpr int kCardTextLines = 40;
constexpr double kReplyRadius = 18;
constexpr int kReplyLine = 3;

GlassStyle reviewCardStyle() {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.radius = kCardRadius;
  style.padding = QMarginsF(kCardPad, kCardPad, kCardPad, kCardPad);
  return style;
}

// The accent outline around a review that arrived live, over the card's glass.
class NewOutline : public KitWidget {
 public:
  // Holds the card's animation by reference, so each paint reads the strength of that moment and
  // the layer needs no setter.
  NewOutline(GlassSurface *surface, KitAnimation &strength, QWidget *parent)
      : KitWidget(parent), m_surface(surface), m_strength(strength) {
    // The layer is laid over the whole card, so without this it would take the clicks meant for
    // the buttons below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    if (m_strength.value() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel's rectangle is in the surface's coordinates. Surface and layer share the card as
    // parent, so the difference of their positions carries it over to this layer.
    const QRectF panel = m_surface->panelRect().translated(m_surface->pos() - pos());
    // A pen is centred on its path, so moving in by half of 1.5 keeps the whole stroke inside the
    // panel. The corner radius shrinks by the same 0.75, from 24 to 23.25, to stay parallel to the
    // panel's edge.
    const double inset = kCardOutline / 2;
    // The strength scales the outline's full opacity of 0.7: halfway through the fade, at 0.5, the
    // accent is drawn at 0.35.
    p.setPen(QPen(withAlpha(glass().accent, review_colours::newOutline * m_strength.value()),
                  kCardOutline));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel.adjusted(inset, inset, -inset, -inset), kCardRadius - inset,
                      kCardRadius - inset);
  }

 private:
  GlassSurface *m_surface;
  KitAnimation &m_strength;
};

// The reply's box: a faint fill with the accent line along its leading edge.
class ReplyBlock : public KitWidget {
 public:
  using KitWidget::KitWidget;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kReplyRadius, kReplyRadius);
    // The clip also cuts the leading line, which is a plain rectangle and would otherwise stick
    // out at the rounded corners.
    p.setClipPath(shape);
    // Fill.
    p.fillPath(shape, withAlpha(glass().text, review_colours::replyFill));
    // Leading line.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QPainter does not mirror by itself, so the line's place is worked out here: in a
    // right-to-left layout of width 300 it starts at 297.
    p.fillRect(QRectF(rtl ? width() - kReplyLine : 0, 0, kReplyLine, height()), glass().accent);
  }
};

// Makes a text that lets the mouse through. The label has no parent yet; the layout it is added to
// gives it one, so each result must go into a layout.
KitText *cardText(const QString &text, KitTextStyle style) {
  auto *label = new KitText(text, style);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}
}  // namespace

// The outline's starting strength is read from m_fields, not from the moved-from argument, which
// works because m_fields is declared before m_outline. A new review starts at 1 when it stands at
// once and at 0 when it is to fade in; a review that is not new stays at 0, where the layer paints
// nothing.
ReviewCard::ReviewCard(Fields fields, const Translations &translations, ProductImageCache *images,
                       QWidget *parent)
    : KitWidget(parent),
      m_fields(std::move(fields)),
      m_outline(this, m_fields.isNew && !m_fields.animateOutline ? 1.0 : 0.0) {
  setObjectName(QStringLiteral("reviewCard"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  build(translations, images);
  // This has to follow build(), which creates the layer, and precede animateTo(), so that no step
  // of the fade goes without a repaint.
  connect(&m_outline, &KitAnimation::valueChanged, m_outlineLayer,
          [this] { m_outlineLayer->update(); });
  if (m_fields.isNew && m_fields.animateOutline)
    m_outline.animateTo(1.0, kCardOutlineMs, QEasingCurve(QEasingCurve::OutCubic));
}

QString ReviewCard::subjectText() const {
  return m_subject->text();
}

QString ReviewCard::nameText() const {
  return m_name->text();
}

QString ReviewCard::metaText() const {
  return m_metaText;
}

// Fills the card from top to bottom and must run only once, since it installs the card's layout
// and appends to m_badges. Whatever depends on the reply or the hidden status is decided here, so
// a changed review needs a new card.
void ReviewCard::build(const Translations &translations, ProductImageCache *images) {
  const Review &review = m_fields.review;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  m_surface = new GlassSurface(reviewCardStyle());
  outer->addWidget(m_surface);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Head: the picture, what the review is about, who wrote it, the badges.
  auto *head = new QHBoxLayout;
  head->setSpacing(12);
  // The missing product id makes it a venue review, not the missing product: a product the menu
  // lacks still has its id and gets the dash as its subject.
  const bool isVenue = !review.productId();
  m_avatar = new ReviewAvatar(m_fields.product, isVenue, images);
  head->addWidget(m_avatar, 0, Qt::AlignTop);
  auto *who = new QVBoxLayout;
  who->setSpacing(0);
  QString subject = translations.text(TextKey(u"reviews.cafe"));
  if (!isVenue) subject = m_fields.product ? m_fields.product->name() : QStringLiteral("—");
  m_subject = cardText(
      subject, KitTextStyle::of(TextRole::bodyLarge).weighted(600).lines(2).inOwnDirection());
  m_subject->setObjectName(QStringLiteral("reviewSubject"));
  who->addWidget(m_subject);
  who->addSpacing(2);
  auto *line = new QHBoxLayout;
  line->setSpacing(0);
  // A nickname of nothing but spaces counts as empty and is replaced by the translated word for a
  // guest.
  const QString nickname = review.nickname().trimmed();
  m_name = cardText(nickname.isEmpty() ? translations.text(TextKey(u"reviews.guest")) : nickname,
                    KitTextStyle::of(TextRole::bodySmall).weighted(600).inOwnDirection());
  line->addWidget(m_name, 0);
  const QString when = formatSkeleton(review.createdAt(), u"yMMMd", translations.locale()) + u' ' +
                       formatSkeleton(review.createdAt(), u"Hm", translations.locale());
  // Each part is a text of its own, so the line keeps its order in either direction whatever
  // script the table's name is in.
  const QString separator = QStringLiteral(" · ");
  const KitTextStyle quiet = KitTextStyle::of(TextRole::bodySmall).secondary();
  // The names give way when the line is short; the dots between them do not.
  const auto dot = [&] {
    KitText *text = cardText(separator, quiet);
    // Taking the preferred width as the minimum keeps the layout from squeezing the text; the time
    // below is held the same way.
    text->setMinimumWidth(text->sizeHint().width());
    return text;
  };
  line->addWidget(dot());
  auto *table = cardText(review.tableName(), quiet.inOwnDirection());
  table->setObjectName(QStringLiteral("reviewTable"));
  line->addWidget(table);
  line->addWidget(dot());
  auto *time = cardText(when, quiet);
  time->setMinimumWidth(time->sizeHint().width());
  line->addWidget(time);
  // The stretch takes up the spare width, so the parts stay together at the leading edge.
  line->addStretch(1);
  // The same line as plain text for metaText(), beginning with a separator because the name is
  // kept apart in nameText().
  m_metaText = separator + review.tableName() + separator + when;
  who->addLayout(line);
  // The badge row is created only when it has something to hold, so other cards get no empty gap.
  // A review can be both new and hidden and then carries both badges.
  if (m_fields.isNew || review.isHidden()) {
    who->addSpacing(4);
    auto *badgeBox = new QWidget;
    auto *badges = new FlowLayout(4, 4, badgeBox);
    if (m_fields.isNew) {
      // The invalid colour is a placeholder; kitChanged() sets the real one and finds the badge by
      // the object name given here, so the two must agree.
      auto *badge = new PillBadge(translations.text(TextKey(u"reviews.new_badge")), QColor());
      badge->setObjectName(QStringLiteral("reviewNewBadge"));
      badge->setOnGlass(true);
      badge->setReadableIcon(true);
      badge->setIcon(QStringLiteral("fiber_new_rounded"));
      m_badges << badge;
      badges->addWidget(badge);
    }
    if (review.isHidden()) {
      auto *badge = new PillBadge(translations.text(TextKey(u"reviews.hidden_badge")), QColor());
      badge->setObjectName(QStringLiteral("reviewHiddenBadge"));
      badge->setOnGlass(true);
      badge->setReadableIcon(true);
      badge->setIcon(QStringLiteral("visibility_off_rounded"));
      m_badges << badge;
      badges->addWidget(badge);
    }
    who->addWidget(badgeBox);
  }
  head->addLayout(who, 1);
  column->addLayout(head);

  // Stars and comment.
  column->addSpacing(8);
  m_stars =
      new StarRating(int(review.rating()), kCardStars,
                     translations.text(TextKey(u"reviews.rating_aria"),
                                       {{QStringLiteral("n"), QString::number(review.rating())}}));
  column->addWidget(m_stars, 0, Qt::AlignLeading);
  const QString comment = review.comment().trimmed();
  // A blank comment adds neither text nor spacing, and commentText() then returns null.
  if (!comment.isEmpty()) {
    column->addSpacing(8);
    m_comment = cardText(
        comment, KitTextStyle::of(TextRole::bodyMedium).lines(kCardTextLines).inOwnDirection());
    m_comment->setObjectName(QStringLiteral("reviewComment"));
    column->addWidget(m_comment);
  }

  // The venue's reply.
  if (const std::optional<ReviewReply> &reply = review.reply()) {
    column->addSpacing(12);
    auto *block = new ReplyBlock;
    auto *row = new QHBoxLayout(block);
    // The right margin is only 4 against 12 on the left, as the buttons bring room of their own:
    // an icon of 20 in a target of 36.
    row->setContentsMargins(12, 8, 4, 8);
    row->setSpacing(0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    const std::optional<QString> &by = review.repliedByName();
    // Names who replied when that is known; a missing or empty name falls back to the general
    // heading.
    m_replyHeading = cardText(
        by && !by->isEmpty()
            ? translations.text(TextKey(u"reviews.replied_by"), {{QStringLiteral("name"), *by}})
            : translations.text(TextKey(u"reviews.cafe_reply")),
        KitTextStyle::of(TextRole::bodySmall).weighted(600).secondary().lines(2));
    texts->addWidget(m_replyHeading);
    texts->addSpacing(2);
    m_replyText =
        cardText(reply->text(),
                 KitTextStyle::of(TextRole::bodyMedium).lines(kCardTextLines).inOwnDirection());
    m_replyText->setObjectName(QStringLiteral("reviewReply"));
    texts->addWidget(m_replyText);
    row->addLayout(texts, 1);
    // The colour is passed as a function of the palette, so it is worked out at each paint and
    // follows a change of theme.
    m_editButton = new ReviewIconButton(QStringLiteral("edit_rounded"),
                                        translations.text(TextKey(u"reviews.edit_reply")),
                                        [](const GlassPalette &p) { return p.textSecondary; });
    connect(m_editButton, &Pressable::tapped, this, &ReviewCard::replyRequested);
    row->addWidget(m_editButton, 0, Qt::AlignTop);
    m_removeButton = new ReviewIconButton(
        QStringLiteral("delete_outline_rounded"),
        translations.text(TextKey(u"reviews.remove_reply")),
        [](const GlassPalette &p) { return p.readable(QColor::fromRgba(review_colours::danger)); });
    connect(m_removeButton, &Pressable::tapped, this, &ReviewCard::removeReplyRequested);
    row->addWidget(m_removeButton, 0, Qt::AlignTop);
    column->addWidget(block);
  }

  // Actions.
  column->addSpacing(12);
  auto *actionBox = new QWidget;
  auto *actions = new FlowLayout(8, 8, actionBox);
  // Replying and editing send the same signal, but only one of the two buttons exists: this one
  // without a reply, the edit button with one.
  if (!review.reply()) {
    m_replyButton =
        new GlassButton(translations.text(TextKey(u"reviews.reply")), GlassButtonVariant::glass);
    m_replyButton->setObjectName(QStringLiteral("reviewReplyButton"));
    m_replyButton->setIcon(QStringLiteral("reply_rounded"));
    connect(m_replyButton, &Pressable::tapped, this, &ReviewCard::replyRequested);
    actions->addWidget(m_replyButton);
  }
  // The button offers the opposite of the present status, and its icon follows the same test.
  m_hideButton = new GlassButton(review.isHidden() ? translations.text(TextKey(u"reviews.show"))
                                                   : translations.text(TextKey(u"reviews.hide")),
                                 GlassButtonVariant::glass);
  m_hideButton->setObjectName(QStringLiteral("reviewHideButton"));
  m_hideButton->setIcon(review.isHidden() ? QStringLiteral("visibility_rounded")
                                          : QStringLiteral("visibility_off_rounded"));
  connect(m_hideButton, &Pressable::tapped, this, &ReviewCard::toggleHiddenRequested);
  actions->addWidget(m_hideButton);
  column->addWidget(actionBox);

  m_surface->setChild(content);
  // The layer is in no layout, so it stays above the surface instead of being placed after it, and
  // resizeEvent() has to size it.
  m_outlineLayer = new NewOutline(m_surface, m_outline, this);
  m_outlineLayer->raise();
  // The badges were created without a colour, so they are coloured here once all of them exist.
  kitChanged();
}

void ReviewCard::resizeEvent(QResizeEvent *event) {
  KitWidget::resizeEvent(event);
  // The layer is null until the end of build(), hence the check.
  if (m_outlineLayer) m_outlineLayer->setGeometry(rect());
}

void ReviewCard::kitChanged() {
  // The badges follow the theme: the new one in the accent, the hidden one in the quiet text.
  for (PillBadge *badge : m_badges)
    badge->setColour(badge->objectName() == QLatin1String("reviewNewBadge")
                         ? glass().accent
                         : glass().textSecondary);
  KitWidget::kitChanged();
}

// Updates name and picture in place, without rebuilding the card. An empty product brings back the
// dash, as in build(), and the avatar's cup.
void ReviewCard::setProduct(std::optional<Product> product) {
  m_fields.product = std::move(product);
  if (!m_fields.review.productId()) return;  // a venue review names no product
  m_subject->setText(m_fields.product ? m_fields.product->name() : QStringLiteral("—"));
  m_avatar->setProduct(m_fields.product);
}
