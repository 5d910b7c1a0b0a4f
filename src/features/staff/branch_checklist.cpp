/*
 * Keeps branches and their chips in two parallel lists, so a set of selected ids becomes ticks by
 * index, while a tap travels the other way as a branch id handed to the callback.
 */
#include "features/staff/branch_checklist.h"

#include "design/flow_layout.h"
#include "design/glass_chip.h"

BranchChecklist::BranchChecklist(QList<Branch> branches, const QSet<QString> &selectedIds,
                                 std::function<void(const QString &)> onToggle, QWidget *parent)
    : QWidget(parent), m_branches(std::move(branches)) {
  auto *flow = new FlowLayout(8, 8, this);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const Branch &branch : m_branches) {
    auto *chip = new GlassChip(branch.name());
    chip->setObjectName(QStringLiteral("branch-") + branch.id());
    // The tap handler keeps its own copy of the id, as it runs long after this loop.
    const QString id = branch.id();
    connect(chip, &Pressable::tapped, this, [onToggle, id] { onToggle(id); });
    flow->addWidget(chip);
    m_chips << chip;
  }
  setSelectedIds(selectedIds);
}

void BranchChecklist::setSelectedIds(const QSet<QString> &selectedIds) {
  // m_chips[i] belongs to m_branches[i]; ids that match no branch are ignored.
  for (qsizetype i = 0; i < m_chips.size(); ++i) {
    const bool selected = selectedIds.contains(m_branches[i].id());
    m_chips[i]->setSelected(selected);
    m_chips[i]->setIcon(selected ? QStringLiteral("check_rounded") : QString());
  }
}
