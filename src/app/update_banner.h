/*
 * Shows an available update with its notes and two buttons, and gives access to its parts so that
 * callers can reach them. It owns its copy of the update and only refers to the translations and
 * the notifier.
 */
#pragma once

#include "core/config/remote_config.h"
#include "design/kit_widget.h"

class ClampedText;
class GlassButton;
class GlassSurface;
class QLabel;
class ThemedLabel;
class RemoteConfigNotifier;
class StateScope;
class Translations;
class UpdateAction;
class UpdatePanel;

// Offers a recommended update above the page: run it now, or put it off for this version.
class UpdateBanner : public KitWidget {
  Q_OBJECT
 public:
  UpdateBanner(StateScope &scope, UpdateInfo update, QWidget *parent = nullptr);

  const UpdateInfo &update() const { return m_update; }
  QString title() const;
  ClampedText *details() const { return m_details; }
  GlassButton *laterButton() const { return m_later; }
  GlassButton *updateButton() const { return m_button; }
  UpdatePanel *panel() const { return m_panel; }
  UpdateAction *action() const { return m_action; }

 protected:
  void kitChanged() override;

 private:
  void retranslate();
  void refresh();

  // Both references come from the scope, so those objects must outlive the banner.
  const Translations &m_translations;
  RemoteConfigNotifier &m_config;
  // Must stay declared before `m_action`: members are initialised in this order, and the action is
  // built from it.
  UpdateInfo m_update;
  UpdateAction *m_action;
  ThemedLabel *m_title;
  ClampedText *m_details;
  UpdatePanel *m_panel;
  GlassButton *m_later;
  GlassButton *m_button;
};
