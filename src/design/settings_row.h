#pragma once

#include "design/pressable.h"

#include <functional>
#include <optional>

// A row of a settings group: a coloured icon tile, the title, an optional value and a chevron or
// trailing control.
class SettingsRow : public Pressable {
  Q_OBJECT
 public:
  struct Fields {
    QString icon;
    QString title;
    std::optional<QColor> iconColor;
    std::optional<QString> value;
    std::function<void()> onTap;
    bool destructive = false;
    bool chevron = true;
    QWidget *trailing = nullptr;
  };
  explicit SettingsRow(Fields fields, QWidget *parent = nullptr);

  QColor tileColour() const;
  QColor titleColour() const;
  bool showsChevron() const;
  // The value as drawn: cut with an ellipsis at 160 px.
  QString shownValue() const;
  QString semanticLabel() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  Fields m_fields;
};

// A titled group of settings rows on a glass panel, with an optional footer.
class SettingsSection : public QWidget {
  Q_OBJECT
 public:
  SettingsSection(std::optional<QString> title, QList<QWidget *> rows,
                  std::optional<QString> footer = {}, QWidget *parent = nullptr);
};
