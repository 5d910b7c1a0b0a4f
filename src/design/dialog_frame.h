#pragma once

#include "design/kit_widget.h"

class Pressable;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SheetDragDismiss;

// The chrome inside every sheet and dialog: an optional grab handle, the title with a close
// button, and the body in a scroll view that closes the sheet when pulled down past its top.
class DialogFrame : public KitWidget {
  Q_OBJECT
 public:
  // `closeLabel` is the translated tooltip of the close button.
  DialogFrame(const QString &title, bool showHandle, const QString &closeLabel,
              QWidget *parent = nullptr);

  void setBody(QWidget *body);
  QWidget *body() const { return m_body; }
  void setHandleShown(bool shown);
  bool isHandleShown() const { return m_handle; }
  QString title() const;

  Pressable *closeButton() const { return m_close; }
  QScrollArea *scrollArea() const { return m_scroll; }
  SheetDragDismiss *dragDismiss() const { return m_drag; }

  // The height that shows the whole body at `width`.
  int preferredHeight(int width) const;
  // Whether the body may scroll: only when the frame is lower than its preferred height. A
  // scroll bar left over from a moment the body was too tall would narrow it for good.
  void setBodyScrolls(bool scrolls);

 signals:
  // The close button, or a pull past the top.
  void closeRequested();
  // The body wants another height (a line appeared, a part was hidden).
  void contentResized();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  QLabel *m_title;
  Pressable *m_close;
  QScrollArea *m_scroll;
  QWidget *m_bodyHolder;
  QVBoxLayout *m_bodyLayout;
  QWidget *m_body = nullptr;
  SheetDragDismiss *m_drag;
  QWidget *m_header;
  bool m_handle;
};
