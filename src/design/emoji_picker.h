#pragma once

#include "design/kit_animation.h"
#include "design/pressable.h"

#include <QStringList>

class GlassTextField;
class Translations;

// The choices of a menu category's icon: drinks, desserts and bakery, breakfast, mains, fruit,
// and three generic marks.
const QStringList &foodEmoji();

// Grid columns for a picker `width` wide, and the side of each tile.
int emojiColumns(double width);
double emojiTileSide(double width);
// The custom text as reported: trimmed, at most four user-perceived characters.
QString clampCustomEmoji(const QString &text);

// One square tile of the grid: an emoji, or the "none" mark.
class EmojiTile : public Pressable {
  Q_OBJECT
 public:
  EmojiTile(const QString &emoji, const QString &label, QWidget *parent = nullptr);
  void setSelected(bool selected);
  bool isSelected() const { return m_selected; }
  QString emoji() const { return m_emoji; }

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;

 private:
  QString m_emoji;  // Empty: the none tile.
  bool m_selected = false;
  KitAnimation m_look;  // 0 idle, 1 selected.
};

// Picks a category's icon from a grid of food emoji, or takes up to four characters of its own.
class EmojiPicker : public QWidget {
  Q_OBJECT
 public:
  struct Texts {
    QString customHint;  // "emoji.custom"
    QString noneLabel;   // "emoji.none"
  };
  static Texts textsFrom(const Translations &translations);

  EmojiPicker(const QString &value, Texts texts, QWidget *parent = nullptr);

  QString value() const { return m_value; }
  int columns() const;
  QList<EmojiTile *> tiles() const { return m_tiles; }
  GlassTextField *customField() const { return m_custom; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 signals:
  void changed(const QString &value);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void choose(const QString &value);
  void markSelected();

  QString m_value;
  QList<EmojiTile *> m_tiles;
  GlassTextField *m_custom;
};
