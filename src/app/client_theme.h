#pragma once

#include "core/storage/theme_mode_notifier.h"
#include "design/glass_palette.h"

#include <QColor>

struct RemoteConfig;

// The brightness `mode` asks for: the platform's own scheme for "System".
Brightness brightnessFor(ThemeMode mode);
// The colour the client's theme grows from: the branding's accent, or the kit's own.
QColor themeSeed(const RemoteConfig &config);
