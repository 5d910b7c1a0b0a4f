/*
 * Turns a preparation status into a labelled, coloured pill inside a pressable wrapper. The
 * constructor picks the look once and sets no update path, so a changed status needs a new badge.
 * The status chooses label and colour, while the separate servable flag decides whether taps are
 * taken.
 */
#include "features/bill/kitchen_status_badge.h"

#include "core/i18n/translations.h"
#include "design/pill_badge.h"
#include "features/bill/bill_blocks.h"

#include <QVBoxLayout>

KitchenStatusBadge::KitchenStatusBadge(const Translations &translations, const QString &prepStatus,
                                       bool servable, QWidget *parent)
    : Pressable(parent) {
  QString label;
  m_pill = new PillBadge({}, bill_blocks::kAmber);
  if (prepStatus == QLatin1String("preparing")) {
    label = translations.text(TextKey(u"kitchen.status_preparing"));
  } else if (prepStatus == QLatin1String("ready")) {
    label = translations.text(TextKey(u"kitchen.ready_serve"));
    m_pill->setColour(bill_blocks::kGreen);
    // Any status other than the two named above, an empty one included, falls through to the
    // queued look.
    m_pill->setIcon(QStringLiteral("room_service_rounded"));
  } else {
    label = translations.text(TextKey(u"kitchen.status_queued"));
    m_pill->setColour(&GlassPalette::textSecondary);
  }
  m_pill->setLabel(label);
  m_pill->setPressable(servable);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pill);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setPressedScale(0.96);
  // Half the pill's height gives fully round ends; it is measured after the label and icon are
  // set.
  setFocusRadius(m_pill->sizeHint().height() / 2.0);
  setSemanticLabel(label);
  setTapEnabled(servable);
  // The pill ignores the mouse so that presses land on this wrapper, which handles the tap.
  m_pill->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A pill that cannot serve leaves the press to its line, which may cancel.
  setAttribute(Qt::WA_TransparentForMouseEvents, !servable);
}
