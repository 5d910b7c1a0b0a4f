/*
 * Shows one translated rule line. Text, font and colour are all set in kitChanged(), so
 * construction and later kit changes share one path.
 */
#include "features/floor/field_rule_hint.h"

#include "core/i18n/translations.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr QRgb kRuleColour = 0xFFE5484D;
constexpr int kHintInsetLeft = 16;
constexpr int kHintInsetTop = 4;
}  // namespace

FieldRuleHint::FieldRuleHint(const Translations &translations, TextKey key, QWidget *parent)
    : KitWidget(parent), m_translations(translations), m_key(std::move(key)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(kHintInsetLeft, kHintInsetTop, 0, 0);
  m_label = new QLabel(this);
  m_label->setWordWrap(true);
  layout->addWidget(m_label);
  // Comes last because kitChanged() writes to the label, which must exist by then.
  kitChanged();
}

QString FieldRuleHint::text() const {
  return m_label->text();
}

void FieldRuleHint::kitChanged() {
  m_label->setText(m_translations.text(m_key));
  m_label->setFont(theme().font(TextRole::bodySmall));
  QPalette palette = m_label->palette();
  // Only the text colour is replaced, after passing through readable(); the rest of the label's
  // palette stays.
  palette.setColor(QPalette::WindowText, glass().readable(QColor::fromRgba(kRuleColour)));
  m_label->setPalette(palette);
  KitWidget::kitChanged();
}
