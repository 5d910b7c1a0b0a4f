/*
 * Folds text so products can be searched by name or category, and turns amounts into whole
 * percents.
 */
#include "features/reports/report_search.h"

#include "core/i18n/turkish_letters.h"

#include <cmath>

QString foldSearchText(const QString &text) {
  QString folded = text;
  folded.replace(u'I', u'ı').replace(QChar(0x0130), u'i');
  folded = folded.toLower();
  for (QChar &c : folded) c = foldTurkishLetter(c);
  return folded;
}

QList<TopProduct> filterReportProducts(const QList<TopProduct> &products, const QString &search) {
  const QString query = foldSearchText(search.trimmed());
  if (query.isEmpty()) return products;
  QList<TopProduct> matching;
  for (const TopProduct &product : products) {
    if (foldSearchText(product.name()).contains(query) ||
        foldSearchText(product.category()).contains(query))
      matching.append(product);
  }
  return matching;
}

int reportShare(qint64 amount, qint64 sum) {
  if (sum == 0) return 0;
  return int(std::round(double(amount) * 100.0 / double(sum)));
}
