/*
 * Holds two small text lines that appear and disappear independently, each filled in the current
 * language. The owner pushes the state in through setState(); a change of language replaces the
 * texts without touching what is shown.
 */
#include "app/update_panel.h"

#include "app/gate_style.h"
#include "core/i18n/translations.h"
#include "design/themed_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kGap = 8;

// Starts hidden, so a line takes no room until setState() shows it. The gap above is the label's
// own margin rather than layout spacing, so it vanishes with the label.
ThemedLabel *panelText(Qt::Alignment alignment, int weight, TextColour colour) {
  auto *label = new ThemedLabel({}, TextRole::bodySmall, std::move(colour));
  label->setRole(TextRole::bodySmall, 0, weight);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setContentsMargins(0, kGap, 0, 0);
  label->hide();
  return label;
}
}  // namespace

UpdatePanel::UpdatePanel(const Translations &translations, Qt::Alignment alignment, QWidget *parent)
    : KitWidget(parent),
      m_translations(translations),
      m_hint(panelText(alignment, 0, &GlassPalette::textMuted)),
      m_failure(panelText(alignment, 600, TextColour([](const GlassPalette &p) {
                            return p.readable(QColor::fromRgba(gate_style::kCriticalColour));
                          }))) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_hint);
  layout->addWidget(m_failure);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  connect(&translations, &Translations::changed, this, [this] { retranslate(); });
  retranslate();
}

// Both lines can show together, for instance after a failed run on the browser route.
void UpdatePanel::setState(UpdateRoute route, bool failed) {
  m_hint->setVisible(route == UpdateRoute::browser);
  m_failure->setVisible(failed);
}

// Asks for the label's own hidden flag, since isVisible() would also be false while a parent
// window is not shown yet.
bool UpdatePanel::showsBrowserHint() const {
  return !m_hint->isHidden();
}
bool UpdatePanel::showsFailure() const {
  return !m_failure->isHidden();
}

void UpdatePanel::retranslate() {
  m_hint->setText(m_translations.text(TextKey(u"remote.update_browser_hint")));
  m_failure->setText(m_translations.text(TextKey(u"remote.update_failed")));
}
