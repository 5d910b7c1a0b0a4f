#include "app/placeholder_page.h"

#include <QPainter>

PlaceholderPage::PlaceholderPage(const QString &routeName, QWidget *parent)
    : KitWidget(parent), m_name(routeName) {
  setObjectName(routeName);
}

void PlaceholderPage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), glass().background);
  painter.setPen(glass().textSecondary);
  painter.setFont(theme().style(TextRole::titleLarge).font);
  painter.drawText(rect(), Qt::AlignCenter, m_name);
}
