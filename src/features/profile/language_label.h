#pragma once

#include <QString>

// The language's own name for one of the client's ten language codes; any other code is shown
// as it is.
QString languageLabel(const QString &code);
