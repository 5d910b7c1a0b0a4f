/*
 * Holds a list of tags and mirrors it as chips above a text field. Typed text runs from
 * takeTyped() through addAllergenTags() to setTags(), while a chip press goes to setTags()
 * directly. After construction setTags() is the one place the list changes, and it rebuilds the
 * chips before it emits changed(). The constructor fills the chips itself, so the starting tags
 * emit nothing.
 */
#include "features/menu/allergen_editor.h"

#include "core/i18n/translations.h"
#include "design/flow_layout.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
constexpr int kAllergenChipGap = 8;
constexpr int kAllergenAddSize = 40;
}  // namespace

QStringList addAllergenTags(const QString &text, const QStringList &current) {
  // A "\r\n" pair splits twice and leaves an empty part, which the loop skips.
  static const QRegularExpression separators(QStringLiteral("[,;\\r\\n]"));
  QStringList tags = current;
  for (const QString &part : text.split(separators)) {
    const QString tag = part.trimmed();
    // With "Milk" held, "milk, Eggs,,eggs" adds just "Eggs": the first part matches "Milk", the
    // third is empty and the last repeats the new tag.
    if (tag.isEmpty() || tags.contains(tag, Qt::CaseInsensitive)) continue;
    tags << tag;
  }
  return tags;
}

AllergenEditor::AllergenEditor(QStringList tags, const Translations &tr, QWidget *parent)
    : QWidget(parent), m_translations(tr), m_tags(std::move(tags)), m_chipBox(new QWidget) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kAllergenChipGap);
  new FlowLayout(kAllergenChipGap, kAllergenChipGap, m_chipBox);
  m_chipBox->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(m_chipBox);
  m_field = new GlassTextField(tr.text(TextKey(u"menu.allergen_add_hint")),
                               QStringLiteral("health_and_safety_rounded"));
  m_field->setObjectName(QStringLiteral("allergen-field"));
  m_add = new GlassIconButton(QStringLiteral("add_rounded"), tr.text(TextKey(u"menu.allergen_add")),
                              nullptr, kAllergenAddSize);
  m_field->setSuffix(m_add);
  column->addWidget(m_field);
  connect(m_add, &Pressable::tapped, this, [this] { takeTyped(); });
  connect(m_field, &GlassTextField::submitted, this, [this] { takeTyped(); });
  // Only a comma takes the text in while typing; a ";" waits in the field for the done key or the
  // add button, and splits then.
  connect(m_field, &GlassTextField::changed, this, [this](const QString &text) {
    if (text.contains(QLatin1Char(','))) takeTyped();
  });
  rebuildChips();
}

QList<GlassChip *> AllergenEditor::chips() const {
  return m_chipBox->findChildren<GlassChip *>(Qt::FindDirectChildrenOnly);
}

QStringList AllergenEditor::tagsWithTyped() const {
  return addAllergenTags(m_field->text(), m_tags);
}

void AllergenEditor::takeTyped() {
  const QStringList added = tagsWithTyped();
  // Cleared first: the change it signals comes back here with no comma left.
  m_field->setText(QString());
  // Comparing sizes is enough because addAllergenTags() only appends. Text with nothing new still
  // empties the field but emits no change.
  if (added.size() > m_tags.size()) setTags(added);
}

void AllergenEditor::setTags(QStringList tags) {
  m_tags = std::move(tags);
  rebuildChips();
  emit changed(m_tags);
}

void AllergenEditor::rebuildChips() {
  // A chip may be the one being pressed: it leaves now and is deleted once its signal is done.
  for (GlassChip *chip : chips()) {
    chip->hide();
    // Detaching takes the chip out of chips() at once; otherwise it would still be found there
    // until its deferred deletion.
    chip->setParent(nullptr);
    chip->deleteLater();
  }
  for (const QString &tag : m_tags) {
    auto *chip = new GlassChip(tag, m_chipBox);
    chip->setIcon(QStringLiteral("close_rounded"));
    chip->setToolTip(
        m_translations.text(TextKey(u"menu.allergen_remove"), {{QStringLiteral("name"), tag}}));
    chip->setSemanticLabel(chip->toolTip());
    m_chipBox->layout()->addWidget(chip);
    connect(chip, &Pressable::tapped, this, [this, tag] {
      QStringList left = m_tags;
      // Removes one exact match, so a tag given twice at the start loses one copy per press.
      left.removeOne(tag);
      setTags(left);
    });
  }
  // A hidden box takes no room in the column, so no gap stays above the field when there are no
  // tags.
  m_chipBox->setVisible(!m_tags.isEmpty());
}
