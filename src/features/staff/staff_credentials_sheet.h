#pragma once

#include "features/staff/staff_credentials.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class GlassButton;
class GlassIconButton;
class ModalSurface;
class StateScope;
class Translations;

// The new temporary password, shown once. It lives only in this sheet and in the flow that
// opened it: nothing stores or logs it, and closing the sheet loses it.
class StaffCredentialsSheet : public QWidget {
  Q_OBJECT
 public:
  StaffCredentialsSheet(const Translations &translations, ModalSurface &surface, QWidget *page,
                        const StaffCredentials &credentials, QWidget *parent = nullptr);

  GlassButton *copyAllButton() const { return m_copyAll; }
  GlassButton *doneButton() const { return m_done; }
  GlassIconButton *copyPasswordButton() const { return m_copyPassword; }
  GlassIconButton *copyEmailButton() const { return m_copyEmail; }
  // The expiry note; null without an expiry.
  QWidget *expiryNote() const { return m_expiry; }
  // What "copy all" puts on the clipboard.
  QString shareText() const { return m_shareText; }

 private:
  QWidget *fieldRow(const QString &label, const QString &value, int pixelSize, int weight,
                    GlassIconButton **copy);

  const Translations &m_translations;
  QPointer<QWidget> m_page;
  QString m_shareText;
  QWidget *m_expiry = nullptr;
  GlassButton *m_copyAll;
  GlassButton *m_done;
  GlassIconButton *m_copyPassword = nullptr;
  GlassIconButton *m_copyEmail = nullptr;
};

// Shows the credentials sheet over `page` and completes when it closes.
QCoro::Task<> showStaffCredentials(QWidget *page, const Translations &translations,
                                   StaffCredentials credentials);

// Puts the text on the clipboard and, while the page is shown, says so.
void copyStaffText(QWidget *page, const Translations &translations, const QString &text);
