#pragma once

#include "design/design_tokens.h"
#include "design/kit_widget.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <deque>
#include <memory>
#include <optional>

class FileDialogs;
class ModalSurface;
class ToastQueue;
class Translations;

// How long toasts take to come, stay and go; tests shorten them.
struct ToastTimings {
  int enterMs = tokens::overlay::enter;
  int displayMs = tokens::overlay::toastDisplay;
  int exitMs = tokens::overlay::exit;
};

// The one layer over a window that hosts its toasts, sheets and dialogs. It covers the window,
// lets clicks through while no sheet is open, and is found from any widget of the window.
class OverlayLayer : public KitWidget {
  Q_OBJECT
 public:
  // The layer of `widget`'s window, made on first use.
  static OverlayLayer &of(QWidget *widget);
  // The layer of `widget`'s window if it has one.
  static OverlayLayer *find(const QWidget *widget);

  ~OverlayLayer() override;

  // Texts of the layer's own controls ("common.close"); without one they read in English.
  void setTranslations(Translations *translations);
  QString closeLabel() const;

  // The open sheets and dialogs, oldest first.
  QList<ModalSurface *> surfaces() const;
  ModalSurface *topSurface() const;

  ToastQueue &toasts() { return *m_toasts; }
  void setToastTimings(const ToastTimings &timings);
  const ToastTimings &toastTimings() const { return m_toastTimings; }

  // Test seam: the answers the next modal flows give at once, without showing anything.
  void answerNextConfirm(bool confirmed) { m_confirmAnswers.push_back(confirmed); }
  void answerNextPick(std::optional<int> index) { m_pickAnswers.push_back(index); }
  std::optional<bool> takeConfirmAnswer();
  std::optional<std::optional<int>> takePickAnswer();

  // The file and photo dialogs of the window; tests put a fake in.
  FileDialogs &fileDialogs();
  void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);

  // The page behind the layer, blurred, at a quarter of the window size; made once per size.
  const QImage &blurredPage();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  friend class ModalSurface;
  friend class ToastQueue;
  explicit OverlayLayer(QWidget *window);
  void attach(ModalSurface *surface);
  void detach(ModalSurface *surface);
  void updateInput();

  QPointer<Translations> m_translations;
  QList<QPointer<ModalSurface>> m_surfaces;
  bool m_destroying = false;
  std::unique_ptr<ToastQueue> m_toasts;
  ToastTimings m_toastTimings;
  std::deque<bool> m_confirmAnswers;
  std::deque<std::optional<int>> m_pickAnswers;
  std::unique_ptr<FileDialogs> m_fileDialogs;
  QImage m_blurredPage;
};
