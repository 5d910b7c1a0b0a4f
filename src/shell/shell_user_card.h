#pragma once

#include "design/kit_widget.h"

// The signed-in user at the foot of the sidebar: the name and, below it, the role.
class ShellUserCard : public KitWidget {
  Q_OBJECT
 public:
  explicit ShellUserCard(QWidget *parent = nullptr);

  const QString &name() const { return m_name; }
  const QString &roleLabel() const { return m_role; }
  void setUser(const QString &name, const QString &roleLabel);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString m_name;
  QString m_role;
};
