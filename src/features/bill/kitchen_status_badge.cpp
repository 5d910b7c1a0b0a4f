#include "features/bill/kitchen_status_badge.h"

#include "core/i18n/translations.h"
#include "features/bill/bill_blocks.h"

KitchenStatusBadge::KitchenStatusBadge(const Translations &translations, const QString &prepStatus,
                                       QWidget *parent)
    : PillBadge({}, bill_blocks::kAmber, parent) {
  if (prepStatus == QLatin1String("preparing")) {
    setLabel(translations.text(TextKey(u"kitchen.status_preparing")));
  } else if (prepStatus == QLatin1String("ready")) {
    setLabel(translations.text(TextKey(u"kitchen.ready_serve")));
    setColour(bill_blocks::kGreen);
    setIcon(QStringLiteral("room_service_rounded"));
  } else {
    setLabel(translations.text(TextKey(u"kitchen.status_queued")));
    setColour(glass().textSecondary);
  }
}
