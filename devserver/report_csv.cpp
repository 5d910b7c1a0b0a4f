/*
 * Turns the product rows of a finished report into CSV bytes. Each row passes through csvLine,
 * which escapes its cells one by one with csvField, so a name holding a comma cannot shift the
 * columns after it.
 */
#include "report_csv.h"

#include <QStringList>

namespace {

// Quoted when it holds a separator, a quote or a line break; quotes doubled.
QString csvField(const QString &value) {
  if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
      !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
    return value;
  QString quoted = value;
  // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
  // too: 5" pan becomes "5"" pan".
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray csvLine(const QStringList &fields) {
  QStringList cells;
  for (const QString &field : fields) cells << csvField(field);
  return cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

}  // namespace

QByteArray productsCsv(const ReportDocument &document) {
  const ReportFileTexts &t = document.texts;
  QByteArray csv = csvLine({t.product, t.category, t.quantity, t.revenue});
  for (const Json &product : document.figures["products"]) {
    csv += csvLine({ReportDocument::textOf(product, "name"),
                    ReportDocument::textOf(product, "category"),
                    QString::number(ReportDocument::numberOf(product, "quantity")),
                    ReportDocument::money(ReportDocument::numberOf(product, "revenue"))});
  }
  return csv;
}
