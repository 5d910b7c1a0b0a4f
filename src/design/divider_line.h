#pragma once

#include "design/kit_widget.h"

// A 1 px line in the palette's divider colour, indented at its start (mirrored right to left).
class DividerLine : public KitWidget {
  Q_OBJECT
 public:
  explicit DividerLine(int startIndent, QWidget *parent = nullptr);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int m_indent;
};
