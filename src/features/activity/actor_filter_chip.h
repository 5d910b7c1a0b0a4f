#pragma once

#include "design/kit_widget.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QString>

#include <optional>

class GlassIconButton;
class Pressable;
class ThemedLabel;
class Translations;

// The person filter of the activity log: a pill naming the chosen person (or everyone) that
// opens a picker, and beside it, while someone is chosen, a button that clears the choice.
class ActorFilterChip : public KitWidget {
  Q_OBJECT
 public:
  struct Person {
    QString id;
    QString name;
  };

  ActorFilterChip(std::optional<QString> selectedId, QHash<QString, QString> actorNames,
                  const Translations &translations, QWidget *parent = nullptr);

  QString label() const;
  // Everyone's people by their lower-cased names.
  static QList<Person> sortedPeople(const QHash<QString, QString> &actorNames);
  Pressable *pill() const { return m_pill; }
  GlassIconButton *clearButton() const { return m_clear; }
  // The person's name as the pill draws it, shortened to the room it has.
  QString shownLabel() const;

 signals:
  // A new value for the filter: an id, or none for everyone.
  void filterPicked(std::optional<QString> actorId);

 protected:
  void kitChanged() override;

 private:
  QCoro::Task<> pick();

  std::optional<QString> m_selectedId;
  QHash<QString, QString> m_actorNames;
  const Translations &m_translations;
  Pressable *m_pill = nullptr;
  ThemedLabel *m_caption = nullptr;
  ThemedLabel *m_value = nullptr;
  QWidget *m_icon = nullptr;
  QWidget *m_expand = nullptr;
  GlassIconButton *m_clear = nullptr;
};
