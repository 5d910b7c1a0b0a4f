#pragma once

#include "design/kit_widget.h"

class PillBadge;
class ProfileAvatar;
class QLabel;

// Who is signed in, centred: the avatar with the initials, the name, the e-mail address and
// badges for the role and the company.
class ProfileUserCard : public KitWidget {
  Q_OBJECT
 public:
  struct Fields {
    QString name;
    QString email;
    QString role;     // Translated.
    QString company;  // The tenant's name.
  };
  explicit ProfileUserCard(Fields fields, QWidget *parent = nullptr);

  ProfileAvatar *avatar() const { return m_avatar; }
  QLabel *nameLabel() const { return m_name; }
  QLabel *emailLabel() const { return m_email; }
  PillBadge *roleBadge() const { return m_role; }
  PillBadge *companyBadge() const { return m_company; }

 protected:
  void kitChanged() override;

 private:
  ProfileAvatar *m_avatar;
  QLabel *m_name;
  QLabel *m_email;
  PillBadge *m_role;
  PillBadge *m_company;
};
