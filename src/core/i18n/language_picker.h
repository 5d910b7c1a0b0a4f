#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class Translations;

// Shows a list of options and gives the index picked, or none when dismissed. The design
// kit's option picker implements it; tests queue answers.
class OptionPicker {
 public:
  virtual ~OptionPicker() = default;
  virtual QCoro::Task<std::optional<int>> pick(QWidget *context, QString title, QStringList options,
                                               int selected) = 0;
};

// Offers the ten languages and switches to the one picked, if `context` is still shown.
QCoro::Task<> pickLanguage(QWidget *context, OptionPicker &picker, Translations &translations);
