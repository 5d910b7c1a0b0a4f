#pragma once

#include <QString>

class Translations;

// The shown name of a payment method code; unknown codes read as "other".
QString paymentMethodLabel(const Translations &translations, const QString &method);
