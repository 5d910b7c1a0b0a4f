#pragma once

class QWidget;

// A page's list: the rows on one glass panel (corner radius 24) at most `maxWidth` wide, at
// the page's side insets.
QWidget *listPanel(QWidget *rows, int maxWidth);
