#pragma once

#include "core/i18n/language_picker.h"
#include "design/glass_surface.h"
#include "design/pressable.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

// One choice of an option picker: a value and its label.
template <class T>
struct PickerOption {
  T value;
  QString label;
};

// A row of the picker: the label and, for the current value, a check mark.
class OptionRow : public Pressable {
  Q_OBJECT
 public:
  OptionRow(const QString &label, bool selected, QWidget *parent = nullptr);
  QString label() const { return m_label; }
  bool isSelected() const { return m_selected; }
  QSize sizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;

 private:
  QString m_label;
  bool m_selected;
};

// The glass list of rows the picker shows; `picked` gives the index tapped.
class OptionList : public GlassSurface {
  Q_OBJECT
 public:
  OptionList(const QStringList &labels, int selected, QWidget *parent = nullptr);
  QList<OptionRow *> rows() const { return m_rows; }

 signals:
  void picked(int index);

 private:
  QList<OptionRow *> m_rows;
};

// The picker by index: the index chosen, or none when dismissed. `selected` may be -1.
QCoro::Task<std::optional<int>> pickOptionIndex(QWidget *context, QStringList labels,
                                                QString title, int selected = -1);

// A single choice from a short list in an adaptive sheet; none when dismissed.
template <class T>
QCoro::Task<std::optional<T>> showOptionPicker(QWidget *context, std::vector<PickerOption<T>> options,
                                               QString title, std::optional<T> selected = {}) {
  QStringList labels;
  int current = -1;
  for (std::size_t i = 0; i < options.size(); ++i) {
    labels << options[i].label;
    if (current < 0 && selected && options[i].value == *selected) current = int(i);
  }
  const std::optional<int> index = co_await pickOptionIndex(context, labels, title, current);
  if (!index || *index < 0 || std::size_t(*index) >= options.size()) co_return std::nullopt;
  co_return options[std::size_t(*index)].value;
}

// The language picker's seam, answered by the kit's option picker.
class KitOptionPicker : public OptionPicker {
 public:
  QCoro::Task<std::optional<int>> pick(QWidget *context, QString title, QStringList options,
                                       int selected) override;
};
