#pragma once

#include "design/app_theme.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>

#include <functional>

class KitContext;

// Which colour a themed text takes from the palette in force: a token, or a colour worked out
// from the palette (a status colour pushed to read on glass, for example).
class TextColour {
 public:
  // The colour of the text role.
  TextColour() = default;
  TextColour(QColor GlassPalette::*token) : m_token(token) {}  // NOLINT: reads as a token
  explicit TextColour(std::function<QColor(const GlassPalette &)> pick) : m_pick(std::move(pick)) {}

  QColor resolve(const GlassPalette &palette, const TextStyle &style) const;

 private:
  QColor GlassPalette::*m_token = nullptr;
  std::function<QColor(const GlassPalette &)> m_pick;
};

// A label in a role of the type scale whose font and colour come from the theme in force and
// change with it, also when it moves under another window.
class ThemedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ThemedLabel(const QString &text = {}, TextRole role = TextRole::bodyMedium,
                       TextColour colour = {}, QWidget *parent = nullptr);

  // Another size or weight of the role (0 keeps the role's own).
  void setRole(TextRole role, int pixelSize = 0, int weight = 0);
  void setColour(TextColour colour);
  void setStrikeOut(bool on);
  // Extra room between letters in pixels (captions); 0 keeps the role's own.
  void setLetterSpacing(double pixels);
  // One line cut with an ellipsis at its end to the width the layout gives; text() keeps the
  // whole text, and the label asks for no more than the ellipsis.
  void setElided(bool on);
  bool isElided() const { return m_elided; }
  // The text as drawn.
  QString shownText() const;

  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  // The elided text is laid out in its own direction, as the label lays out its whole text.
  void initPainter(QPainter *painter) const override;

 private:
  void follow();
  void restyle();

  TextRole m_role;
  int m_pixelSize = 0;
  int m_weight = 0;
  bool m_strikeOut = false;
  double m_letterSpacing = 0;
  bool m_elided = false;
  TextColour m_colour;
  QPointer<KitContext> m_followed;
  QMetaObject::Connection m_connection;
};
