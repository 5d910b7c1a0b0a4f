#pragma once

#include "design/app_theme.h"
#include "design/kit_widget.h"

#include <QList>

class GlassSurface;
class QLabel;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

// The frame the three sign-in screens share: the ambient backdrop, a scrolling column with
// an inset of 24, centred and limited in width, holding a heading and one glass panel.
class SignInPage : public KitWidget {
  Q_OBJECT
 public:
  SignInPage(int maxContentWidth, QWidget *parent = nullptr);

 protected:
  // Which colour of the palette a text takes.
  enum class Tone { text, secondary, error, success };

  // The column above, in and below the panel.
  QVBoxLayout *column() const { return m_column; }
  QVBoxLayout *panel() const { return m_panel; }
  GlassSurface *panelSurface() const { return m_surface; }
  // A wrapping label in a role and tone that follows the theme.
  QLabel *makeText(TextRole role, Tone tone, Qt::Alignment alignment = Qt::AlignLeading);
  void setTone(QLabel *label, Tone tone);
  // A fixed vertical gap in a column.
  static QWidget *spacer(int height);
  // The page over which floating controls sit.
  QWidget *overlayHost() const { return m_host; }
  // A block that comes and goes (an error or a notice line): the column is centred as if it
  // were hidden, so the form stays where it is when the block appears and grows downwards.
  void setTransient(QWidget *block);

  void kitChanged() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  struct StyledText {
    QLabel *label;
    TextRole role;
    Tone tone;
  };
  void applyStyle(const StyledText &text);
  // Moves the column to the centre of the height its steady blocks take.
  void placeColumn();

  QWidget *m_host;
  QScrollArea *m_scroll;
  QWidget *m_content;
  QSpacerItem *m_above;
  QList<QWidget *> m_transients;
  QVBoxLayout *m_column;
  QVBoxLayout *m_panel;
  GlassSurface *m_surface;
  QList<StyledText> m_texts;
};
