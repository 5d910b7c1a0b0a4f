/*
 * Declares an icon that stores a function from palette to colour instead of a colour.
 */
#pragma once

#include "design/kit_widget.h"

#include <QColor>
#include <functional>

// A square icon whose colour comes from the palette in force.
class SignInIcon : public KitWidget {
  Q_OBJECT
 public:
  using ColourOf = std::function<QColor(const GlassPalette &)>;
  // The function is kept and called later, so whatever it captures must live as long as the icon.
  // It must not be empty, because painting calls it unchecked.
  SignInIcon(const QString &name, int size, ColourOf colour, QWidget *parent = nullptr);

  void setIcon(const QString &name, ColourOf colour);
  const QString &iconName() const { return m_name; }
  QSize sizeHint() const override { return {m_size, m_size}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString m_name;
  int m_size;
  ColourOf m_colour;
};
