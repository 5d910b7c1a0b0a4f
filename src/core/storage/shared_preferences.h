#pragma once

#include <QHash>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The switches read on every build (locale, theme mode, glass quality, kitchen station,
// mute switches): loaded once, served from memory; writes update memory at once and reach
// the file without waiting (Qt writes it back from the event loop).
class SharedPreferences {
 public:
  SharedPreferences();
  ~SharedPreferences();

  std::optional<QString> text(const QString &key) const;
  void setText(const QString &key, const QString &value);

  // True only for a stored boolean true; absent or another type reads false.
  bool flag(const QString &key) const;
  void setFlag(const QString &key, bool value);

 private:
  std::unique_ptr<QSettings> m_settings;
  QHash<QString, QVariant> m_values;
};
