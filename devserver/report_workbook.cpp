/*
 * Builds the report as a spreadsheet file in a temporary folder and returns the bytes of that
 * file. Workbook owns the library's handle and its cell formats, and the three write functions
 * each add one sheet through it, in the order in which they are called. The file is complete once
 * Workbook::close() has succeeded, so it is read back after that.
 */
#include "report_workbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <stdexcept>

namespace {

// The library writes to a path only: the workbook goes through a folder of its own.
class Workbook {
 public:
  explicit Workbook(const QString &path) : m_book(workbook_new(path.toUtf8().constData())) {
    if (!m_book) throw std::runtime_error("cannot create the workbook");
    // The formats belong to the workbook and are freed with it, so they need no release of their
    // own.
    m_money = workbook_add_format(m_book);
    format_set_num_format(m_money, "#,##0.00");
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
  }
  ~Workbook() {
    // Reached with an open book when a sheet function throws; the handle is then still released,
    // and the result of closing no longer matters.
    if (m_book) workbook_close(m_book);
  }
  Workbook(const Workbook &) = delete;
  Workbook &operator=(const Workbook &) = delete;

  lxw_worksheet *sheet(const QString &name) {
    lxw_worksheet *added = workbook_add_worksheet(m_book, name.toUtf8().constData());
    // The library refuses a name that is already used, is longer than 31 characters or holds
    // characters such as "/" or "*", so the three sheet titles must differ and keep to that.
    if (!added) throw std::runtime_error("cannot add a worksheet");
    return added;
  }
  void text(lxw_worksheet *sheet, int row, int column, const QString &value, bool bold = false) {
    worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), value.toUtf8().constData(),
                           bold ? m_bold : nullptr);
  }
  void number(lxw_worksheet *sheet, int row, int column, double value) {
    worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr);
  }
  // Minor units shown as the amount they stand for.
  void money(lxw_worksheet *sheet, int row, int column, qint64 minorUnits) {
    // 1234567 is stored as the number 12345.67 and displayed as 12,345.67, so formulas can still
    // add the cells up.
    worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), double(minorUnits) / 100.0,
                           m_money);
  }
  void close() {
    const lxw_error error = workbook_close(m_book);
    // The library frees the book even when closing fails. Clearing the pointer before the throw
    // keeps the destructor from closing it a second time.
    m_book = nullptr;
    if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
  }

 private:
  // Null after close(), which tells the destructor that nothing is left to release.
  lxw_workbook *m_book;
  lxw_format *m_money = nullptr;
  lxw_format *m_bold = nullptr;
};

void writeSummary(Workbook &book, const ReportDocument &document) {
  const ReportFileTexts &t = document.texts;
  lxw_worksheet *sheet = book.sheet(t.summary);
  worksheet_set_column(sheet, 0, 0, 24, nullptr);
  worksheet_set_column(sheet, 1, 1, 18, nullptr);
  int row = 0;
  // The first cell of a line uses row as it is and the last one advances it, so a cell added to a
  // line must go before the one with row++.
  book.text(sheet, row, 0, t.report, true);
  book.text(sheet, row++, 1, document.scopeName, true);
  book.text(sheet, row, 0, t.period);
  book.text(sheet, row++, 1, document.periodText());
  ++row;
  // The flag decides the unit: 42 closed bills must be written as 42, while through money() they
  // would show as 0.42. The labels are references into document.texts, which outlives this table.
  const struct {
    const QString &label;
    const char *key;
    bool money;
  } figures[] = {{t.revenue, "revenue", true},
                 {t.closedBills, "closed_bills", false},
                 {t.averageBill, "average_bill", true},
                 {t.voidBills, "void_bills", false},
                 {t.grossSales, "gross_sales", true},
                 {t.discounts, "discounts", true},
                 {t.comps, "comps", true},
                 {t.writeoffs, "writeoffs", true},
                 {t.serviceCharges, "service_charges", true},
                 {t.netRevenue, "net_revenue", true},
                 {t.tips, "tips", true}};
  for (const auto &figure : figures) {
    book.text(sheet, row, 0, figure.label);
    if (figure.money)
      book.money(sheet, row++, 1, document.amount(figure.key));
    else
      book.number(sheet, row++, 1, double(document.amount(figure.key)));
  }
  ++row;
  book.text(sheet, row, 0, t.payments, true);
  book.text(sheet, row++, 1, t.amount, true);
  // Reading a key of a const Json does not create it, so the figures must hold "by_method", as
  // they must hold "days" and "products" for the other sheets.
  const Json &methods = document.figures["by_method"];
  // Iterators give access to the key, which is the name of the payment method and is written as it
  // stands.
  for (auto it = methods.begin(); it != methods.end(); ++it) {
    book.text(sheet, row, 0, QString::fromStdString(it.key()));
    // A value that is not a number counts as 0, since get() would throw on text or null.
    book.money(sheet, row++, 1, it->is_number() ? it->get<qint64>() : 0);
  }
}

void writeDays(Workbook &book, const ReportDocument &document) {
  const ReportFileTexts &t = document.texts;
  lxw_worksheet *sheet = book.sheet(t.days);
  worksheet_set_column(sheet, 0, 2, 16, nullptr);
  book.text(sheet, 0, 0, t.day, true);
  book.text(sheet, 0, 1, t.revenue, true);
  book.text(sheet, 0, 2, t.bills, true);
  int row = 1;
  // Days keep the order of the document; an empty list leaves a sheet with its headings alone.
  for (const Json &day : document.figures["days"]) {
    book.text(sheet, row, 0, ReportDocument::textOf(day, "date"));
    book.money(sheet, row, 1, ReportDocument::numberOf(day, "revenue"));
    book.number(sheet, row++, 2, double(ReportDocument::numberOf(day, "closed_bills")));
  }
}

void writeProducts(Workbook &book, const ReportDocument &document) {
  const ReportFileTexts &t = document.texts;
  lxw_worksheet *sheet = book.sheet(t.products);
  worksheet_set_column(sheet, 0, 1, 28, nullptr);
  worksheet_set_column(sheet, 2, 3, 14, nullptr);
  book.text(sheet, 0, 0, t.product, true);
  book.text(sheet, 0, 1, t.category, true);
  book.text(sheet, 0, 2, t.quantity, true);
  book.text(sheet, 0, 3, t.revenue, true);
  int row = 1;
  for (const Json &product : document.figures["products"]) {
    book.text(sheet, row, 0, ReportDocument::textOf(product, "name"));
    book.text(sheet, row, 1, ReportDocument::textOf(product, "category"));
    book.number(sheet, row, 2, double(ReportDocument::numberOf(product, "quantity")));
    book.money(sheet, row++, 3, ReportDocument::numberOf(product, "revenue"));
  }
}

}  // namespace

QByteArray reportWorkbook(const ReportDocument &document) {
  // Removes the folder and the file in it on return and on a throw alike.
  QTemporaryDir folder;
  if (!folder.isValid()) throw std::runtime_error("no temporary folder for the workbook");
  const QString path = folder.filePath(QStringLiteral("report.xlsx"));
  {
    Workbook book(path);
    writeSummary(book, document);
    writeDays(book, document);
    writeProducts(book, document);
    // Closing writes the file, and here its failure becomes an exception; left to the destructor,
    // the error would be lost.
    book.close();
  }
  // Declared after the folder, so the file is closed before the folder is deleted, which matters
  // on systems that do not delete open files.
  QFile written(path);
  if (!written.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the workbook");
  return written.readAll();
}
