#pragma once

#include "design/kit_animation.h"
#include "design/kit_widget.h"
#include "features/reviews/review.h"
#include "models/product.h"

#include <QList>

#include <optional>

class GlassButton;
class GlassSurface;
class KitText;
class PillBadge;
class ProductImageCache;
class ReviewAvatar;
class ReviewIconButton;
class StarRating;
class Translations;

// One guest review: what it is about, who wrote it where and when, its badges, stars and
// comment, the venue's reply with its edit and remove actions, and the reply and hide or show
// buttons. The actions are the screen's; the card only asks for them.
class ReviewCard : public KitWidget {
  Q_OBJECT
 public:
  struct Fields {
    Review review;
    std::optional<Product> product;  // none: a venue review, or a product the menu lacks
    bool isNew = false;
    bool animateOutline = false;  // the "new" outline fades in instead of standing at once
  };

  ReviewCard(Fields fields, const Translations &translations, ProductImageCache *images,
             QWidget *parent = nullptr);

  const Review &review() const { return m_fields.review; }
  // The reviewed product as the menu now has it: its name and picture follow.
  void setProduct(std::optional<Product> product);
  bool isNew() const { return m_fields.isNew; }
  QString subjectText() const;
  // The guest's name, then the rest of the line.
  QString nameText() const;
  QString metaText() const;
  QList<PillBadge *> badges() const { return m_badges; }
  ReviewAvatar *avatar() const { return m_avatar; }
  StarRating *stars() const { return m_stars; }
  KitText *commentText() const { return m_comment; }
  KitText *replyText() const { return m_replyText; }
  KitText *replyHeading() const { return m_replyHeading; }
  GlassButton *replyButton() const { return m_replyButton; }
  GlassButton *hideButton() const { return m_hideButton; }
  ReviewIconButton *editReplyButton() const { return m_editButton; }
  ReviewIconButton *removeReplyButton() const { return m_removeButton; }
  // 0 to 1: how far the "new" outline shows.
  double outlineStrength() const { return m_outline.value(); }

 signals:
  void replyRequested();
  void removeReplyRequested();
  void toggleHiddenRequested();

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  void build(const Translations &translations, ProductImageCache *images);

  Fields m_fields;
  GlassSurface *m_surface = nullptr;
  QWidget *m_outlineLayer = nullptr;
  KitAnimation m_outline;
  ReviewAvatar *m_avatar = nullptr;
  KitText *m_subject = nullptr;
  KitText *m_name = nullptr;
  QString m_metaText;
  QList<PillBadge *> m_badges;
  StarRating *m_stars = nullptr;
  KitText *m_comment = nullptr;
  KitText *m_replyHeading = nullptr;
  KitText *m_replyText = nullptr;
  ReviewIconButton *m_editButton = nullptr;
  ReviewIconButton *m_removeButton = nullptr;
  GlassButton *m_replyButton = nullptr;
  GlassButton *m_hideButton = nullptr;
};
