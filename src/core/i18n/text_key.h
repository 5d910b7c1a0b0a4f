#pragma once

#include <QString>

// A translation key. Keys written in code are always spelled like `TextKey(u"common.back")`, so a
// test can find every key the client uses and check that each language file has it.
class TextKey {
 public:
  template <qsizetype N>
  explicit TextKey(const char16_t (&literal)[N]) : m_key(QString::fromUtf16(literal, N - 1)) {}

  // A key put together at run time ("errors." and a server code); it may have no text.
  static TextKey composed(QString key) { return TextKey(std::move(key), 0); }

  const QString &toString() const { return m_key; }

 private:
  TextKey(QString key, int) : m_key(std::move(key)) {}

  QString m_key;
};
