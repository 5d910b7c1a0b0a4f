#include "core/logging/log_categories.h"

// Debug off by default: a support engineer turns a category on with QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcApi, "zelpo.api", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAuth, "zelpo.auth", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRealtime, "zelpo.realtime", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConfig, "zelpo.config", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStorage, "zelpo.storage", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "zelpo.ui", QtInfoMsg)
