#pragma once

#include <QSettings>

#include <memory>

// The client's one preferences file (an INI file in the per-user configuration folder).
// Every QSettings over it in this process shares Qt's cache of the file.
std::unique_ptr<QSettings> openPreferencesFile();
