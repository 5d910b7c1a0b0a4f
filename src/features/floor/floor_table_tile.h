#pragma once

#include "design/pressable.h"
#include "design/shaped_line.h"
#include "features/floor/table_state.h"

#include <chrono>
#include <optional>

class Translations;

// One table on the floor: its name and state colour, and either "take order" with the seats
// or the open bill's total, items and minutes. A tap opens the table.
class FloorTableTile : public Pressable {
  Q_OBJECT
 public:
  struct Fields {
    QString name;
    TableState status = TableState::free;
    std::optional<qint64> total;
    std::optional<qint64> itemCount;
    std::optional<std::chrono::microseconds> openFor;
    std::optional<qint64> capacity;
    bool operator==(const Fields &) const = default;
  };

  FloorTableTile(Fields fields, const Translations &translations, QWidget *parent = nullptr);

  const Fields &fields() const { return m_fields; }
  void setFields(Fields fields);

  // The texts the tile shows under its name, as painted.
  QString primaryLine() const;
  QString secondaryLine() const;
  QColor statusColour() const;
  // Room around the panel for its shadow; the grid lets it reach into the gaps.
  static QMarginsF overflow();

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  QRectF pressArea() const override;
  void kitChanged() override;
  void mousePressEvent(QMouseEvent *event) override;

 private:
  // What the tile paints besides its panel, worked out and shaped once for a width and kept
  // until the fields or the kit change: a scroll repaints every tile per frame.
  struct Texts {
    double width = -1;
    QColor colour;
    QColor readable;
    double rowHeight = 0;
    double upperHeight = 0;
    double lowerHeight = 0;
    ShapedLine name;
    ShapedLine upper;
    ShapedLine lower;  // The whole lower line, or its lead before the minutes.
    ShapedLine minutes;
    double leadWidth = 0;
  };
  void updateLabel();
  QString minutesText() const;
  const Texts &textsFor(double width);

  Fields m_fields;
  const Translations &m_translations;
  std::optional<Texts> m_texts;
};
