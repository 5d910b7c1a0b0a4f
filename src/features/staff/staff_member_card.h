#pragma once

#include "design/pressable.h"
#include "models/branch.h"
#include "models/staff_member.h"

class KitLabel;
class Translations;

// One account in the staff list: avatar, name, e-mail, role, status and branches; a tap opens
// its editor.
class StaffMemberCard : public Pressable {
  Q_OBJECT
 public:
  StaffMemberCard(StaffMember member, const QList<Branch> &branches, bool isMe,
                  const Translations &translations, QWidget *parent = nullptr);

  const StaffMember &member() const { return m_member; }
  QString title() const;
  QString branchText() const;
  // The status badge's label; empty when an active account shows none.
  QString statusShown() const { return m_statusShown; }
  QString permissionCount() const { return m_permissionCount; }
  QString semanticText() const { return m_semantic; }

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;

 private:
  StaffMember m_member;
  KitLabel *m_title;
  KitLabel *m_branches;
  QString m_statusShown;
  QString m_permissionCount;
  QString m_semantic;
};
