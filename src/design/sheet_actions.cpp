#include "design/sheet_actions.h"

#include <QVBoxLayout>

SheetActions::SheetActions(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("sheetActions"));
  m_column->setContentsMargins(0, 0, 0, 0);
  // The buttons' own shadow room already sets them apart.
  m_column->setSpacing(0);
}

void SheetActions::add(QWidget *action) {
  m_column->addWidget(action);
}
