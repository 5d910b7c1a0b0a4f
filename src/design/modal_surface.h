#pragma once

#include "design/kit_animation.h"
#include "design/kit_widget.h"

#include <QPointer>
#include <QVariant>

#include <optional>

class DialogFrame;
class FocusReturn;
class GlassSurface;
class OverlayLayer;

// One open sheet or dialog on the overlay layer: the dimmed, blurred page behind it, and the
// glass panel with its frame. From 600 px wide it is a centred dialog, below that a bottom
// sheet floating 8 px above the bottom edge with a grab handle.
class ModalSurface : public KitWidget {
  Q_OBJECT
 public:
  ModalSurface(OverlayLayer &layer, const QString &title);
  ~ModalSurface() override;

  // The body, shown in the frame's scroll view.
  void setContent(QWidget *content);
  QWidget *content() const { return m_content; }
  DialogFrame *frame() const { return m_frame; }
  GlassSurface *panel() const { return m_panel; }

  bool isWide() const { return m_wide; }
  // Whether the panel is as tall as the window lets it be; below that it shows its whole body.
  bool isAtHeightLimit() const;
  bool isFinished() const { return m_finished; }
  // Bottom inset of an on-screen keyboard; desktop Qt reports none, so the owner passes it.
  void setKeyboardInset(double inset);

  // Completes with `value` (the content's answer) or with none (dismissed), once.
  void close(const QVariant &value);
  void dismiss();

  static bool isWideWindow(int width) { return width >= tokens::overlay::wideFrom; }

 signals:
  void finished(std::optional<QVariant> value);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void finish(std::optional<QVariant> value);
  void relayout();
  // The panel's height for `width`, at most `maxHeight`; the body scrolls only beyond it.
  double fitHeight(int width, double maxHeight);
  void moveFocusIn();
  QList<QWidget *> focusables() const;

  QPointer<OverlayLayer> m_layer;
  GlassSurface *m_panel;
  DialogFrame *m_frame;
  QWidget *m_content = nullptr;
  FocusReturn *m_focusReturn;
  QRect m_panelRest;  // Where the panel rests once shown.
  double m_heightLimit = 0;
  KitAnimation m_presence;
  KitAnimation m_keyboard;
  bool m_wide = false;
  bool m_finished = false;
  bool m_answered = false;   // finished() was emitted.
  bool m_drawsPage = false;  // The lowest surface shows the blurred page.
};
