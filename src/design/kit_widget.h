#pragma once

#include "design/kit_context.h"

#include <QPointer>
#include <QWidget>

struct KitAccessibleItem;
struct KitAccessibleTraits;

// Base of the kit's widgets: finds the context in force and repaints when it changes, also
// after the widget moves under another window.
class KitWidget : public QWidget {
  Q_OBJECT
 public:
  explicit KitWidget(QWidget *parent = nullptr);

  // The context followed since the widget was last polished, shown or moved; looked up only
  // before.
  KitContext &kit() const { return m_followed ? *m_followed : KitContext::of(this); }
  const GlassPalette &glass() const { return kit().palette(); }
  const AppTheme &theme() const { return kit().theme(); }

  // What assistive technology is told of the widget: its role, checked state and actions
  // (the name is its accessible name). A plain painted area by default.
  virtual KitAccessibleTraits accessibleTraits() const;
  // False while the widget's actions do nothing (a control without a tap): reported disabled.
  virtual bool isAccessibleActionEnabled() const { return true; }
  // Runs one of the actions of accessibleTraits() for a reader.
  virtual void doAccessibleAction(const QString &name) { Q_UNUSED(name); }
  // The painted parts a reader moves through, each its own node after the child widgets.
  virtual int accessibleItemCount() const { return 0; }
  virtual KitAccessibleItem accessibleItem(int index) const;

 protected:
  bool event(QEvent *event) override;
  // Called after the context or one of its values changed; the default repaints.
  virtual void kitChanged();
  // Painters lay each text out in its own direction (an Arabic label's trailing colon on its
  // left), not the application's; where a text sits the widget decides itself.
  void initPainter(QPainter *painter) const override;

 private:
  void follow();
  QPointer<KitContext> m_followed;
  QMetaObject::Connection m_connection;
};
