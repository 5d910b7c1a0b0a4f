/*
 * Nests a margin-free column in a width-limiting box, under an outer layout that holds the top gap
 * and the side insets.
 */
#include "features/security/security_page_column.h"

#include "design/max_width_box.h"
#include "design/page_side_insets.h"

#include <QVBoxLayout>

namespace {
constexpr int kColumnTop = 24;
}  // namespace

SecurityPageColumn::SecurityPageColumn(QWidget *parent)
    : QWidget(parent),
      m_outer(new QVBoxLayout(this)),
      m_columnWidget(new QWidget),
      m_column(new QVBoxLayout(m_columnWidget)) {
  m_column->setContentsMargins(0, 0, 0, 0);
  m_column->setSpacing(0);
  m_outer->setSpacing(0);
  m_outer->setContentsMargins(0, kColumnTop, 0, 0);
  m_outer->addWidget(new MaxWidthBox(m_columnWidget, kMaxWidth));
  // Takes up the spare height, so a short column stays at the top.
  m_outer->addStretch(1);
  keepPageSideInsets(this, m_outer);
}
