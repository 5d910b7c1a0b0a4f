/*
 * Declares the full-page notice for a required update, which keeps its own copy of the update's
 * details and hands out its parts through plain getters.
 */
#pragma once

#include "core/config/remote_config.h"

#include <QWidget>

class GlassButton;
class StateScope;
class StatusPage;
class Translations;
class UpdateAction;
class UpdatePanel;

// Stands in for every page while the server requires an update.
class ForcedUpdateScreen : public QWidget {
  Q_OBJECT
 public:
  ForcedUpdateScreen(StateScope &scope, UpdateInfo update, QWidget *parent = nullptr);

  StatusPage *page() const { return m_page; }
  GlassButton *updateButton() const { return m_button; }
  UpdatePanel *panel() const { return m_panel; }
  UpdateAction *action() const { return m_action; }

 private:
  void retranslate();
  void refresh();

  // Held by reference, so the scope's translations must outlive this screen.
  const Translations &m_translations;
  // Declared before m_action, which is constructed from it.
  UpdateInfo m_update;
  UpdateAction *m_action;
  GlassButton *m_button;
  UpdatePanel *m_panel;
  StatusPage *m_page;
};
