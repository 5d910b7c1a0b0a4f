#pragma once

#include "design/kit_widget.h"

#include <QColor>
#include <QHash>

#include <memory>
#include <optional>

class KitText;
class Translations;

// A label taking the free width and its value at the end; a secondary row is small and grey.
class ReportValueRow : public QWidget {
  Q_OBJECT
 public:
  ReportValueRow(const QString &label, const QString &value, bool secondary = false,
                 QWidget *parent = nullptr);
  KitText *label() const { return m_label; }
  KitText *value() const { return m_value; }

 private:
  KitText *m_label;
  KitText *m_value;
};

// The 5 px bar under a share row: the track, filled from the start edge to the share.
class ReportShareBar : public KitWidget {
  Q_OBJECT
 public:
  ReportShareBar(int percent, std::optional<QColor> colour, QWidget *parent = nullptr);
  // The filled part, 0 to 1.
  double fraction() const;
  // Fills in the palette's seed colour, as it is in the theme shown, in place of a fixed one.
  void followSeed() {
    m_followsSeed = true;
    update();
  }
  QColor fillColour() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int m_percent;
  std::optional<QColor> m_colour;
  bool m_followsSeed = false;
};

// The label of a share row with its detail after two spaces in the small secondary style,
// on at most two lines.
class ReportShareLabel : public KitWidget {
  Q_OBJECT
 public:
  ReportShareLabel(QString label, std::optional<QString> detail, QWidget *parent = nullptr);
  ~ReportShareLabel() override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void kitChanged() override;

 private:
  QString m_label;
  std::optional<QString> m_detail;
  // A layout pass asks for the height of the same width many times over.
  mutable QHash<int, int> m_heights;
  mutable std::optional<double> m_naturalWidth;
  mutable std::optional<QSize> m_hint;
  mutable Qt::LayoutDirection m_measuredDirection = Qt::LeftToRight;
  // The text laid out (shaped) at one width, as the last measure or paint left it: a frame
  // draws it again rather than shaping it anew.
  struct Laid;
  Laid &laidAt(int width) const;
  mutable std::unique_ptr<Laid> m_laid;
};

// A share of a whole: label and detail, amount, percent, and a bar of the share below.
class ReportShareRow : public QWidget {
  Q_OBJECT
 public:
  ReportShareRow(const Translations &translations, const QString &label,
                 const std::optional<QString> &detail, const QString &amount, int percent,
                 std::optional<QColor> colour = std::nullopt, QWidget *parent = nullptr);
  ReportShareBar *bar() const { return m_bar; }

 private:
  ReportShareBar *m_bar;
};
