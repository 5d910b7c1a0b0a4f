/*
 * Builds the rows of a settings card as plain widgets and hands them back without a parent, so the
 * caller has to place each one in a layout or under a parent that will own it. A switch row
 * reports flips through a callback, while a number field gives its input back through an out
 * pointer and leaves reading the text to the caller. Neither function keeps state between calls.
 */
#include "features/settings/settings_form_rows.h"

#include "design/glass_icons.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/kit_text.h"
#include "design/kit_widget.h"
#include "design/toggle_switch.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int kRowIconBox = 24;
constexpr int kRowIconGap = 12;
constexpr int kRowTextGap = 2;
constexpr int kRowInsetY = 6;
constexpr int kHintLines = 3;

// A bare icon in the secondary text colour.
class RowIcon : public KitWidget {
 public:
  explicit RowIcon(QString icon) : m_icon(std::move(icon)) {
    setFixedSize(kRowIconBox, kRowIconBox);
    // Clicks fall through to whatever lies behind the icon.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  // The colour and the icon set are looked up at each paint, so a repaint is enough to follow a
  // changed theme.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    kit().icons().paint(painter, QRectF(rect()), m_icon, kRowIconBox, glass().textSecondary);
  }

 private:
  QString m_icon;
};
}  // namespace

QWidget *settingsSwitchRow(const QString &key, const QString &icon, const QString &title,
                           const QString &hint, bool value, std::function<void(bool)> onChanged) {
  auto *row = new QWidget;
  row->setObjectName(key + QStringLiteral("-row"));
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, kRowInsetY, 0, kRowInsetY);
  line->setSpacing(kRowIconGap);
  if (!icon.isEmpty()) line->addWidget(new RowIcon(icon), 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(kRowTextGap);
  texts->addWidget(new KitText(title, KitTextStyle::of(TextRole::bodyLarge).weighted(600)));
  texts->addWidget(
      new KitText(hint, KitTextStyle::of(TextRole::bodySmall).muted().lines(kHintLines)));
  // Stretch 1 gives the texts the spare width, which pushes the switch to the far end.
  line->addLayout(texts, 1);
  auto *toggle = new ToggleSwitch(value);
  toggle->setObjectName(key);
  toggle->setAccessibleName(title);
  // The row is the connection's context, so the callback stops with it. onChanged must hold a
  // function: calling an empty one throws std::bad_function_call.
  QObject::connect(toggle, &ToggleSwitch::toggled, row,
                   [onChanged = std::move(onChanged)](bool on) { onChanged(on); });
  line->addWidget(toggle, 0, Qt::AlignVCenter);
  return row;
}

QWidget *settingsNumberField(const QString &label, const QString &key, const QString &hint,
                             GlassTextField **field) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kRowTextGap * 2);
  // The placeholder goes once the field holds a number, so the label stays above it, where
  // the switch titles start.
  column->addWidget(
      new KitText(label, KitTextStyle::of(TextRole::labelLarge).secondary().lines(2)));
  auto *input = new GlassTextField(label, QStringLiteral("tune_rounded"));
  input->setObjectName(key);
  input->input()->setAccessibleName(label);
  input->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // A sign is let through: the server, not this field, says which numbers it takes. Digits of
  // any script are typed (Arabic ones in Arabic), with the Arabic decimal separator too.
  static const QRegularExpression decimal(QStringLiteral("[+-]?\\d*([.,\u066B]\\d*)?"),
                                          QRegularExpression::UseUnicodePropertiesOption);
  // Typing "-12,5" passes, while the second point of "1.2.3" is refused. Each part of the pattern
  // is optional, so an empty field, a lone "-" or a lone "." is acceptable too, and code that
  // reads the text has to cope with them.
  input->input()->setValidator(new QRegularExpressionValidator(decimal, input));
  column->addWidget(input);
  column->addWidget(
      new KitText(hint, KitTextStyle::of(TextRole::bodySmall).muted().lines(kHintLines)));
  // field may be null. The pointer it receives stays owned by the box and dies with it.
  if (field) *field = input;
  return box;
}
