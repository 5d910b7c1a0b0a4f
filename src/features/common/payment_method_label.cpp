/*
 * Turns a payment method code into its translated name; a code joins the text key only after
 * passing a fixed list, so "card" reads "bill.card" and any other code gets the shared fallback.
 */
#include "features/common/payment_method_label.h"

#include "core/i18n/translations.h"

QString paymentMethodLabel(const Translations &translations, const QString &method) {
  static const QStringList known = {QStringLiteral("cash"), QStringLiteral("card"),
                                    QStringLiteral("meal_voucher"), QStringLiteral("on_account")};
  if (known.contains(method))
    return translations.text(TextKey::composed(QStringLiteral("bill.") + method));
  return translations.text(TextKey::composed(QStringLiteral("history.method_other")));
}
