#include "features/security/one_time_code_field.h"

#include "design/app_fonts.h"
#include "design/themed_label.h"

#include <QEvent>
#include <QLineEdit>

namespace {
constexpr double kCodeLetterSpacing = 10;
}  // namespace

OneTimeCodeField::OneTimeCodeField(const QString &label, QWidget *parent)
    : GlassTextField({}, {}, parent),
      m_hint(new ThemedLabel(QStringLiteral("••••••"), TextRole::titleLarge,
                             TextColour(&GlassPalette::textSecondary), input())) {
  setObjectName(QStringLiteral("oneTimeCodeField"));
  QLineEdit *line = input();
  line->setAlignment(Qt::AlignCenter);
  line->setInputMethodHints(Qt::ImhDigitsOnly);
  line->setMaxLength(64);  // a pasted code with its separators still arrives whole
  line->setAccessibleName(label);
  line->setFont(codeFont());
  // A centred line edit hides its placeholder while focused, so the hint is a label of its own.
  m_hint->setAlignment(Qt::AlignCenter);
  m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_hint->setAccessibleName(QString());
  line->installEventFilter(this);
  connect(line, &QLineEdit::textChanged, this, &OneTimeCodeField::onTextChanged);
}

QString OneTimeCodeField::digitsOf(const QString &text) {
  QString digits;
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9') digits.append(c);
    if (digits.size() == kLength) break;
  }
  return digits;
}

void OneTimeCodeField::onTextChanged(const QString &text) {
  const QString code = digitsOf(text);
  if (code != text) {
    input()->setText(code);  // Comes back here once with the clean text.
    return;
  }
  m_hint->setVisible(code.isEmpty());
  emit codeChanged(code);
}

QFont OneTimeCodeField::codeFont() const {
  QFont font = tabularFiguresFont(theme().font(TextRole::titleLarge));
  font.setLetterSpacing(QFont::AbsoluteSpacing, kCodeLetterSpacing);
  return font;
}

bool OneTimeCodeField::eventFilter(QObject *watched, QEvent *event) {
  if (watched == input() && event->type() == QEvent::Resize) m_hint->setGeometry(input()->rect());
  return GlassTextField::eventFilter(watched, event);
}

void OneTimeCodeField::kitChanged() {
  GlassTextField::kitChanged();
  // The field sets its body font on every theme change; the code keeps its larger one.
  input()->setFont(codeFont());
}
