#pragma once

#include "design/pressable.h"
#include "features/branches/branch_details.h"

class KitLabel;
class PillBadge;
class Translations;

// One branch in the owner's list: its mark, name, slug, address and state; a tap edits it.
class BranchCard : public Pressable {
  Q_OBJECT
 public:
  BranchCard(BranchDetails branch, const Translations &translations, QWidget *parent = nullptr);

  const BranchDetails &branch() const { return m_branch; }
  QString stateText() const;
  QString addressText() const;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void kitChanged() override;

 private:
  BranchDetails m_branch;
  const Translations &m_translations;
  KitLabel *m_name;
  KitLabel *m_slug;
  KitLabel *m_address;
  PillBadge *m_state;
};
