#pragma once

#include "core/navigation/app_route.h"
#include "design/glass_palette.h"
#include "design/kit_widget.h"
#include "design/option_picker.h"
#include "design/settings_row.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class AppUser;
class PageScaffold;
class ProfileUserCard;
class QVBoxLayout;
class StateScope;
class TextKey;
class ToggleSwitch;
template <typename T>
class ValueNotifier;

// The Profile tab: who is signed in, the personal preferences, the management pages the
// user may open, the security entries, signing out and deleting the account or the company.
// It keeps nothing of its own: it shows the signed-in user, the theme mode and the ready-sound
// switch, and is rebuilt when one of them, the language or the reviews' feature switch changes.
class ProfileScreen : public KitWidget {
  Q_OBJECT
 public:
  explicit ProfileScreen(StateScope &scope, QWidget *parent = nullptr);
  ~ProfileScreen() override;

  // Null while nobody is signed in: the page then shows nothing.
  PageScaffold *scaffold() const;
  ProfileUserCard *userCard() const;
  // The row titled with the text of `key` ("profile.logout", "staff.title"...); null when the
  // page does not show it.
  SettingsRow *row(const QString &key) const;
  // The routes the management rows open, in their order; empty when the section is not shown.
  const QList<AppRoute> &hubRoutes() const { return m_hubRoutes; }
  // The ready-sound switch; null without the floor permission.
  ToggleSwitch *readySoundSwitch() const;
  // The footer of the security section.
  const QString &passwordFooter() const { return m_passwordFooter; }

 protected:
  void kitChanged() override;

 private:
  void rebuild();
  QWidget *buildContent(const AppUser &user);
  // Each section is built with its parent, so its captions take the window's colours.
  QWidget *buildPreferences(const AppUser &user, QWidget *parent);
  QWidget *buildHub(const AppUser &user, QWidget *parent);
  QWidget *buildSecurity(const AppUser &user, QWidget *parent);
  // A row titled with the text of `key`, remembered under it.
  SettingsRow *addRow(const TextKey &key, SettingsRow::Fields fields);
  void open(AppRoute route);
  void setReadySound(bool on);

  StateScope &m_scope;
  std::shared_ptr<ValueNotifier<bool>> m_reviewsOn;
  KitOptionPicker m_languagePicker;
  QVBoxLayout *m_layout;
  QPointer<PageScaffold> m_scaffold;
  QPointer<ProfileUserCard> m_card;
  QHash<QString, QPointer<SettingsRow>> m_rows;
  QList<AppRoute> m_hubRoutes;
  QPointer<ToggleSwitch> m_readySwitch;
  QString m_passwordFooter;
  std::optional<GlassPalette> m_builtWith;
};
