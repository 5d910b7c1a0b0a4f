#pragma once

#include "design/pressable.h"
#include "features/activity/audit_entry.h"
#include "features/activity/audit_text.h"
#include "models/branch.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class GlassButton;
class QLabel;
class RawJsonView;
class QVBoxLayout;
class Translations;

// One entry of the activity log: the tinted icon, the action with its object, the person, role,
// time and branch; opened, the changed fields and the address, and on request the raw values.
class ActivityEntryCard : public Pressable {
  Q_OBJECT
 public:
  struct Fields {
    AuditEntry entry;
    QHash<QString, QString> actorNames;
    QList<Branch> branches;
    bool expanded = false;
    std::function<void()> onToggle;  // none: nothing to open, taps do nothing
    bool rawShown = false;
    std::function<void()> onToggleRaw;
  };

  ActivityEntryCard(Fields fields, const Translations &translations, QWidget *parent = nullptr);

  const AuditEntry &entry() const { return m_fields.entry; }
  QString titleText() const;
  QString metaText() const;
  // The shown field rows, "label: value"; empty while closed.
  QStringList rowTexts() const;
  GlassButton *rawButton() const { return m_rawButton; }
  // The raw before and after texts while shown.
  QStringList rawTexts() const;

 protected:
  void kitChanged() override;

 private:
  void build();
  QString buildMeta() const;

  Fields m_fields;
  const Translations &m_translations;
  QWidget *m_tile = nullptr;
  QLabel *m_title = nullptr;
  QLabel *m_meta = nullptr;
  QList<QLabel *> m_rows;
  QLabel *m_ip = nullptr;
  GlassButton *m_rawButton = nullptr;
  QList<QLabel *> m_rawCaptions;
  QList<QLabel *> m_rawTexts;
  QList<RawJsonView *> m_rawViews;
  QWidget *m_chevron = nullptr;
};
