/*
 * Supplies the words and the value formatting that the report files share. A set of words is
 * picked once per language, and the static readers take fields out of JSON rows, giving a neutral
 * value instead of failing when a key is absent or holds another type. Amounts stay integers until
 * money() writes them as text.
 */
#include "report_document.h"

ReportFileTexts ReportFileTexts::of(const QString &lang) {
  // Both lists fill the struct by position, in the order its members are declared. All members are
  // strings, so a swapped entry still compiles and puts the wrong word in the files; a new member
  // needs its entry at the same place in both lists. The match is exact: "TR" gets English.
  if (lang == QLatin1String("tr"))
    return {QStringLiteral("Rapor"),
            QStringLiteral("Gün sonu raporu"),
            QStringLiteral("Dönem"),
            QStringLiteral("Kapsam"),
            QStringLiteral("Tüm şubeler"),
            QStringLiteral("Ciro"),
            QStringLiteral("Kapanan adisyon"),
            QStringLiteral("Ortalama adisyon"),
            QStringLiteral("İptal adisyon"),
            QStringLiteral("Açık adisyon"),
            QStringLiteral("Brüt satış"),
            QStringLiteral("İndirimler"),
            QStringLiteral("İkramlar"),
            QStringLiteral("Zayi"),
            QStringLiteral("Servis ücreti"),
            QStringLiteral("Net ciro"),
            QStringLiteral("Bahşiş"),
            QStringLiteral("İptal edilen ürün"),
            QStringLiteral("Ödemeler"),
            QStringLiteral("Ürünler"),
            QStringLiteral("Ürün"),
            QStringLiteral("Kategori"),
            QStringLiteral("Adet"),
            QStringLiteral("Gün"),
            QStringLiteral("Adisyon"),
            QStringLiteral("Özet"),
            QStringLiteral("Günler"),
            QStringLiteral("Yöntem"),
            QStringLiteral("Tutar"),
            QStringLiteral("Kalem"),
            QStringLiteral("rapor"),
            QStringLiteral("gün-sonu"),
            QStringLiteral("ürünler")};
  return {QStringLiteral("Report"),         QStringLiteral("End-of-day report"),
          QStringLiteral("Period"),         QStringLiteral("Scope"),
          QStringLiteral("All branches"),   QStringLiteral("Revenue"),
          QStringLiteral("Closed bills"),   QStringLiteral("Average bill"),
          QStringLiteral("Voided bills"),   QStringLiteral("Open bills"),
          QStringLiteral("Gross sales"),    QStringLiteral("Discounts"),
          QStringLiteral("Comps"),          QStringLiteral("Write-offs"),
          QStringLiteral("Service charge"), QStringLiteral("Net revenue"),
          QStringLiteral("Tips"),           QStringLiteral("Cancelled items"),
          QStringLiteral("Payments"),       QStringLiteral("Products"),
          QStringLiteral("Product"),        QStringLiteral("Category"),
          QStringLiteral("Quantity"),       QStringLiteral("Day"),
          QStringLiteral("Bills"),          QStringLiteral("Summary"),
          QStringLiteral("Days"),           QStringLiteral("Method"),
          QStringLiteral("Amount"),         QStringLiteral("Figure"),
          QStringLiteral("report"),         QStringLiteral("end-of-day"),
          QStringLiteral("products")};
}

qint64 ReportDocument::numberOf(const Json &row, const char *key) {
  const auto it = row.find(key);
  // A number stored as text counts as 0, and a fraction is cut to its whole part.
  return it != row.end() && it->is_number() ? it->get<qint64>() : 0;
}

QString ReportDocument::textOf(const Json &row, const char *key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                            : QString();
}

QString ReportDocument::money(qint64 minorUnits) {
  const QString sign = minorUnits < 0 ? QStringLiteral("-") : QString();
  // The sign is split off first because division drops it for small amounts: -50 / 100 is 0, yet
  // the result must be "-0.50".
  const qint64 magnitude = minorUnits < 0 ? -minorUnits : minorUnits;
  // The remainder is padded to two digits, so 1205 gives "12.05" and not "12.5".
  return sign + QString::number(magnitude / 100) + QLatin1Char('.') +
         QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString ReportDocument::periodText() const {
  const QString first = from.toString(Qt::ISODate);
  // A period of one day shows its date once instead of as a range.
  if (from == to) return first;
  return first + QStringLiteral(" – ") + to.toString(Qt::ISODate);
}
