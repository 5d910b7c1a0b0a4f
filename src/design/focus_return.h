#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

// Gives keyboard focus back to the control a sheet was opened from. A page that builds that
// control again (a list reloaded after a save) gets the focus on the new one: the control of
// the same kind and name, else of the same kind nearest to where the old one stood.
class FocusReturn : public QObject {
  Q_OBJECT
 public:
  // Remembers `control` (the focused widget when the sheet opens; may be null).
  explicit FocusReturn(QWidget *control, QObject *parent = nullptr);

  // Focuses the control or its stand-in, then looks after it until the user moves the focus,
  // the control's stand-in has it, or the wait runs out. Owns itself from here.
  void give();

 private:
  void remember();
  bool focusStandIn();
  void onFocusChanged(QWidget *old, QWidget *now);
  void onControlGone();
  void seek();

  QPointer<QWidget> m_control;
  QPointer<QWidget> m_window;
  QByteArray m_kind;
  QString m_name;
  QString m_readerName;
  QPoint m_centre;  // In the window.
  QTimer m_seek;
  int m_tries = 0;
  bool m_given = false;
};
