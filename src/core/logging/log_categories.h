#pragma once

#include <QLoggingCategory>

// The client's logging categories, one per core service. Warnings are on; debug messages
// are off until switched on with Qt's own rules, for example
// QT_LOGGING_RULES="zelpo.*.debug=true". A message names what happened (a method, a path
// without its query, a status, a duration), never a body, a header, a token, a ticket or a
// password.
Q_DECLARE_LOGGING_CATEGORY(lcApi)       // "zelpo.api": requests and their answers
Q_DECLARE_LOGGING_CATEGORY(lcAuth)      // "zelpo.auth": sign-in, renewal, sign-out
Q_DECLARE_LOGGING_CATEGORY(lcRealtime)  // "zelpo.realtime": the channel and its reconnects
Q_DECLARE_LOGGING_CATEGORY(lcConfig)    // "zelpo.config": the remote configuration
Q_DECLARE_LOGGING_CATEGORY(lcStorage)   // "zelpo.storage": secure store, files, exports
Q_DECLARE_LOGGING_CATEGORY(lcUi)        // "zelpo.ui": the chime and other UI services
