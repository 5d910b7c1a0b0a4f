#pragma once

#include "design/pressable.h"

#include <QCoro/QCoroTask>

#include <functional>

class BranchesNotifier;
class SelectedBranchNotifier;
class Translations;

// The branch selector of branch-bound pages: a pill with the selected branch's name that opens
// the list of branches. Takes no room while the company has fewer than two branches.
class BranchPickerButton : public Pressable {
  Q_OBJECT
 public:
  BranchPickerButton(BranchesNotifier &branches, SelectedBranchNotifier &selected,
                     const Translations &translations, std::function<void()> onChanged = {},
                     QWidget *parent = nullptr);

  QString label() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;

 private:
  void sync();
  static QCoro::Task<> pick(QPointer<BranchPickerButton> self);

  BranchesNotifier &m_branches;
  SelectedBranchNotifier &m_selected;
  const Translations &m_translations;
  std::function<void()> m_onChanged;
};
