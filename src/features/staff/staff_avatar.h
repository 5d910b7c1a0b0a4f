#pragma once

#include "design/kit_widget.h"
#include "models/staff_member.h"

// A member's initials on a disc tinted with the colour of the role.
class StaffAvatar : public KitWidget {
  Q_OBJECT
 public:
  // 40 in the staff list, 52 in the member editor.
  explicit StaffAvatar(StaffMember member, int size, QWidget *parent = nullptr);

  QString initials() const { return m_initials; }
  QColor fillColour() const;
  QColor initialsColour() const;

  QSize sizeHint() const override { return {m_size, m_size}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  StaffMember m_member;
  QString m_initials;
  int m_size;
};
