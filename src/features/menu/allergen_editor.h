#pragma once

#include <QStringList>
#include <QWidget>

class GlassChip;
class GlassIconButton;
class GlassTextField;
class Translations;

// The tags after taking in `text`: split at ",", ";" and line breaks, trimmed, empty parts and
// parts already present (in any letter case, also earlier in the same text) skipped; the
// current tags stay as they are, in their order.
QStringList addAllergenTags(const QString &text, const QStringList &current);

// The allergens of a product: a chip per tag (a press removes it) and a field that turns what
// is typed into tags at a comma, on the keyboard's done and on its add button.
class AllergenEditor : public QWidget {
  Q_OBJECT
 public:
  AllergenEditor(QStringList tags, const Translations &translations, QWidget *parent = nullptr);

  const QStringList &tags() const { return m_tags; }
  GlassTextField *field() const { return m_field; }
  GlassIconButton *addButton() const { return m_add; }
  QList<GlassChip *> chips() const;
  // The tags with what still stands in the field taken in (the field is left as it is).
  QStringList tagsWithTyped() const;

 signals:
  void changed(const QStringList &tags);

 private:
  void takeTyped();
  void setTags(QStringList tags);
  void rebuildChips();

  const Translations &m_translations;
  QStringList m_tags;
  QWidget *m_chipBox;
  GlassTextField *m_field;
  GlassIconButton *m_add;
};
