/*
 * Supplies the shared frame of the report cards: one glass style, a plain column and the two
 * containers that stack widgets. The widgets passed in are added to a Qt layout, which makes them
 * children of the column or body that holds them, so callers hand over ownership and should not
 * put one widget in two places.
 */
#include "features/reports/report_card.h"

#include "design/kit_text.h"
#include "features/reports/report_metrics.h"

#include <QVBoxLayout>

GlassStyle reportCardStyle(int inset, std::optional<QColor> tint) {
  GlassStyle style;
  style.radius = report_metrics::cardRadius;
  style.padding = QMarginsF(inset, inset, inset, inset);
  style.tint = tint;
  return style;
}

QWidget *reportColumn(const QList<QWidget *> &children, int spacing) {
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  for (QWidget *child : children) layout->addWidget(child);
  return column;
}

ReportCard::ReportCard(const QString &title, const QList<QWidget *> &children, QWidget *parent)
    : GlassSurface(reportCardStyle(report_metrics::cardInset), parent),
      m_title(new KitText(title, KitTextStyle::of(TextRole::labelSmall))) {
  // The children get a column of their own so that the title gap falls once, under the title, and
  // not between the children as well.
  QWidget *body = reportColumn(children);
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(report_metrics::titleGap);
  layout->addWidget(m_title);
  layout->addWidget(body);
  setChild(column);
}

ReportSectionBody::ReportSectionBody(const QList<QWidget *> &children, int topInset,
                                     QWidget *parent)
    : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  // The bottom margin is 0, so space below the last block has to come from outside.
  layout->setContentsMargins(report_metrics::sectionInset, topInset, report_metrics::sectionInset,
                             0);
  layout->setSpacing(report_metrics::sectionGap);
  for (QWidget *child : children) layout->addWidget(child);
}
