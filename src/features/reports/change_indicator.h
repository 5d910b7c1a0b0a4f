#pragma once

#include "design/kit_widget.h"

#include <optional>

class Translations;

// "▲ 5 %", "▼ 5 %" or "= 0 %" for the change from a previous figure; takes no room when there
// is nothing to compare with.
class ChangeIndicator : public KitWidget {
  Q_OBJECT
 public:
  ChangeIndicator(const Translations &translations, qint64 current, std::optional<qint64> previous,
                  QWidget *parent = nullptr);

  // Whether it shows anything.
  bool shows() const { return m_change.has_value(); }
  const QString &text() const { return m_text; }
  QColor colour() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void kitChanged() override;

 private:
  QFont font() const;

  std::optional<qint64> m_change;
  QString m_text;
};
