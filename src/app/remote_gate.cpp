#include "app/remote_gate.h"

#include <QVBoxLayout>

RemoteGate::RemoteGate(StateScope &, QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void RemoteGate::setChild(QWidget *page) {
  m_child = page;
  layout()->addWidget(page);
}
