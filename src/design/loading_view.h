#pragma once

#include "design/design_tokens.h"
#include "design/kit_animation.h"
#include "design/kit_widget.h"

#include <QTimer>

// A spinning arc in the palette's accent text colour.
class ProgressSpinner : public KitWidget {
  Q_OBJECT
 public:
  explicit ProgressSpinner(int size = tokens::block::spinner, QWidget *parent = nullptr);
  QSize sizeHint() const override { return {m_size, m_size}; }
  KitAccessibleTraits accessibleTraits() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void kitChanged() override;

 private:
  void nameForReaders();
  int m_size;
  int m_angle = 0;
  QTimer m_tick;
};

// The page shown while a screen is still loading: the ambient background, the logo in the
// middle and a spinner below it.
class LoadingView : public KitWidget {
  Q_OBJECT
 public:
  explicit LoadingView(QWidget *parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QWidget *m_background;
  QWidget *m_logo;
  ProgressSpinner *m_spinner;
};
