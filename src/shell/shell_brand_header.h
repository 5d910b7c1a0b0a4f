#pragma once

#include "design/kit_widget.h"

// The company's mark (its initial on an accent square, or the logo mark without a name) and,
// unless compact, the name beside it.
class ShellBrandHeader : public KitWidget {
  Q_OBJECT
 public:
  explicit ShellBrandHeader(bool compact, QWidget *parent = nullptr);

  const QString &companyName() const { return m_name; }
  void setCompanyName(const QString &name);
  bool isCompact() const { return m_compact; }
  // What the accent square shows: the name's first character in upper case; empty without a
  // name (the logo mark shows then).
  QString initial() const;
  static QString initialOf(const QString &name);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return !m_compact; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QStringList nameLines(double width) const;

  bool m_compact;
  QString m_name;
};
