#pragma once

#include "models/branch.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

class GlassChip;

// One chip per branch in a wrapping row, ticked when selected. It changes nothing itself: a
// tap reports the branch and the form that owns the selection rebuilds.
class BranchChecklist : public QWidget {
  Q_OBJECT
 public:
  BranchChecklist(QList<Branch> branches, const QSet<QString> &selectedIds,
                  std::function<void(const QString &)> onToggle, QWidget *parent = nullptr);

  void setSelectedIds(const QSet<QString> &selectedIds);
  QList<GlassChip *> chips() const { return m_chips; }

 private:
  QList<Branch> m_branches;
  QList<GlassChip *> m_chips;
};
