#pragma once

#include "http_exchange.h"

#include <QDate>
#include <QString>

// The words of a report file, in Turkish for "tr" and in English otherwise.
struct ReportFileTexts {
  QString report, endOfDay, period, scope, allBranches, revenue, closedBills, averageBill,
      voidBills, openBills, grossSales, discounts, comps, writeoffs, serviceCharges, netRevenue,
      tips, cancelled, payments, products, product, category, quantity, day, bills, summary, days,
      method, amount, figure, fileReport, fileEndOfDay, fileProducts;

  static ReportFileTexts of(const QString &lang);
};

// What every report file shows: the figures of the period (as /reports/summary answers them)
// with the words and the scope's name.
struct ReportDocument {
  Json figures;
  QDate from;
  QDate to;
  QString scopeName;
  QString currency = QStringLiteral("TRY");
  ReportFileTexts texts;

  qint64 amount(const char *key) const { return numberOf(figures, key); }
  // A row's number (0 when absent) and text (empty when absent).
  static qint64 numberOf(const Json &row, const char *key);
  static QString textOf(const Json &row, const char *key);
  // "1234.56": minor units as a decimal amount.
  static QString money(qint64 minorUnits);
  // "2025-03-01 – 2025-03-07", or the one day.
  QString periodText() const;
};
