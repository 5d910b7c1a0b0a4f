#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class GlassButton;
class KitLabel;
class ModalSurface;
class QrCodeView;
class StateScope;
class Translations;

// What the page does to rotate a table's token: the new guest link, or none when it failed.
using RotateTableQr = std::function<QCoro::Task<std::optional<QString>>()>;

// The QR sheet of a table: its guest link as a code and a text, with copy, open, save as PNG
// and a new token. Without a safe link it shows why and offers none of the link's actions.
class TableQrSheet : public QWidget {
  Q_OBJECT
 public:
  TableQrSheet(StateScope &scope, ModalSurface &surface, QString tableName,
               std::optional<QString> link, RotateTableQr onRotate, QWidget *parent = nullptr);

  const std::optional<QString> &link() const { return m_link; }
  bool isBusy() const { return m_busy; }
  QrCodeView *codeView() const { return m_code; }
  KitLabel *linkText() const { return m_linkText; }
  GlassButton *copyButton() const { return m_copy; }
  GlassButton *shareButton() const { return m_share; }
  GlassButton *openButton() const { return m_open; }
  GlassButton *rotateButton() const { return m_rotate; }

 private:
  void refresh();
  void copyGuestLink();
  void openGuestLink();
  static QCoro::Task<> saveTableQrPng(QPointer<TableQrSheet> self);
  static QCoro::Task<> rotateTableQrFlow(QPointer<TableQrSheet> self);
  bool isShown() const;

  StateScope &m_scope;
  const Translations &m_translations;
  QPointer<ModalSurface> m_surface;
  QString m_tableName;
  std::optional<QString> m_link;
  RotateTableQr m_onRotate;
  bool m_busy = false;
  QrCodeView *m_code;
  KitLabel *m_hint;
  KitLabel *m_linkText;
  GlassButton *m_copy;
  GlassButton *m_share;
  GlassButton *m_open;
  GlassButton *m_rotate;
};

// showTableQrSheet: the sheet over `page`, titled with the table's name.
ModalSurface *openTableQrSheet(StateScope &scope, QWidget *page, const QString &tableName,
                               const std::optional<QString> &link, RotateTableQr onRotate);
