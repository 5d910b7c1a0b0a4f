#pragma once

#include "core/storage/preferences_file.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

// Each test starts with an empty preferences file in Qt's test folders.
class PreferencesFixture : public testing::Test {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    clearPreferences();
  }
  void TearDown() override { clearPreferences(); }

  static void clearPreferences() {
    auto settings = openPreferencesFile();
    settings->clear();
    settings->sync();
  }
  // Writes a raw value as another version of the client (or a damaged file) might have.
  static void storeRaw(const QString &key, const QVariant &value) {
    auto settings = openPreferencesFile();
    settings->setValue(key, value);
    settings->sync();
  }
  static QStringList storedKeys() {
    auto settings = openPreferencesFile();
    settings->sync();
    return settings->allKeys();
  }
};
