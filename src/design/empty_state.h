#pragma once

#include "design/kit_widget.h"

#include <functional>
#include <optional>

class GlassButton;
class QLabel;
class Translations;

// An empty list or a failed load: icon, title, optional message and optional action, centred
// in the space it is given.
class EmptyState : public KitWidget {
  Q_OBJECT
 public:
  EmptyState(const QString &icon, const QString &title, std::optional<QString> message = {},
             std::optional<QString> actionLabel = {}, std::function<void()> onAction = {},
             QWidget *parent = nullptr);

  // The error form: the error's text and "common.retry".
  static EmptyState *forError(const QString &message, const Translations &translations,
                              std::function<void()> onRetry, QWidget *parent = nullptr);

  GlassButton *actionButton() const { return m_button; }
  const QString &icon() const { return m_icon; }
  QString title() const;
  std::optional<QString> message() const;

  // As wide as its texts on one line: a layout that centres it gives it at most this width but
  // measures its height at the width it has to give, so a narrower hint would leave a wrapped
  // title fewer lines than it needs.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString m_icon;
  QWidget *m_iconBox;
  QLabel *m_title;
  QLabel *m_message = nullptr;
  GlassButton *m_button = nullptr;
};
