#pragma once

#include "design/glass_icon_button.h"
#include "design/kit_widget.h"
#include "design/page_scaffold.h"
#include "design/segmented_control.h"
#include "features/kitchen/keep_awake.h"
#include "features/kitchen/kitchen_board.h"

#include <QPointer>

class BranchPickerButton;
class EmptyState;
class KitchenTicketsNotifier;
class LoadingView;
class QVBoxLayout;
class StateScope;

// The kitchen tab: the open tickets of the selected branch by station, with the controls that
// move their lines, the mute switch of the chime, and the screen kept awake while shown.
class KitchenScreen : public KitWidget {
  Q_OBJECT
 public:
  explicit KitchenScreen(StateScope &scope, QWidget *parent = nullptr);

  PageScaffold *scaffold() const { return m_scaffold; }
  KitchenBoard *board() const { return m_board; }
  SegmentedControl *stationControl() const { return m_stations; }
  GlassIconButton *muteButton() const { return m_mute; }
  BranchPickerButton *branchPicker() const { return m_branchPicker; }
  // The empty or error state in place of the board, if one shows.
  EmptyState *emptyState() const;
  bool isKeepingAwake() const { return m_keepAwake.isActive(); }

 protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void buildPage();
  void showState();
  void showMute();
  void setBodyInsets();
  bool severalBranches() const;

  StateScope &m_scope;
  KitchenTicketsNotifier &m_tickets;
  KeepAwake m_keepAwake;
  QPointer<PageScaffold> m_scaffold;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  KitchenBoard *m_board = nullptr;
  QPointer<QWidget> m_placeholder;
  SegmentedControl *m_stations = nullptr;
  GlassIconButton *m_mute = nullptr;
  BranchPickerButton *m_branchPicker = nullptr;
  bool m_pickerShown = false;
};
