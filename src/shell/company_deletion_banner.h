#pragma once

#include "core/api/app_error.h"
#include "design/kit_animation.h"
#include "design/kit_widget.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class GlassButton;
class KitText;
class StateScope;

// A red strip across the top of every tab while the company's deletion is due, for its owner:
// the date and a way to cancel. Everyone else, and an owner with nothing pending, sees a box
// of no height. Every change of its height slides.
class CompanyDeletionBanner : public KitWidget {
  Q_OBJECT
 public:
  // Cancels the scheduled deletion; returns the error to show, or none.
  using CancelAction = std::function<QCoro::Task<std::optional<AppError>>()>;

  CompanyDeletionBanner(StateScope &scope, CancelAction cancel, QWidget *parent = nullptr);

  bool isShown() const { return m_shown; }
  bool isBusy() const { return m_busy; }
  QString text() const;
  GlassButton *cancelButton() const { return m_cancel; }
  // The height the strip is sliding to.
  int targetHeight() const { return qRound(m_height.target()); }

  QCoro::Task<> cancelDeletionFromBanner();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void follow();
  void placeContent();
  int contentHeight() const;

  StateScope &m_scope;
  CancelAction m_cancelAction;
  bool m_shown = false;
  bool m_busy = false;
  QWidget *m_content;
  KitText *m_text;
  GlassButton *m_cancel;
  KitAnimation m_height;
};
