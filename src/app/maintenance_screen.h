#pragma once

#include <QWidget>

class GlassButton;
class StateScope;
class StatusPage;
class Translations;

// Stands in for every page while the server is in maintenance; it goes by itself once a
// fetched configuration no longer says so.
class MaintenanceScreen : public QWidget {
  Q_OBJECT
 public:
  MaintenanceScreen(StateScope &scope, QString message, QWidget *parent = nullptr);

  StatusPage *page() const { return m_page; }
  GlassButton *retryButton() const { return m_retry; }

 private:
  void retranslate();

  const Translations &m_translations;
  QString m_message;
  GlassButton *m_retry;
  StatusPage *m_page;
};
