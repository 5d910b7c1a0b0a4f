/*
 * Turns a content-disposition value into a plain file name. Joined headers are refused first, then
 * the name is matched and percent-decoded, and only after that are folders cut, so that an escaped
 * separator such as %2F is cut as well. A missing or unusable name falls back to a default, while
 * joined headers and bad escapes throw.
 */
#include "features/reports/content_disposition.h"

#include <QStringDecoder>

#include <stdexcept>

namespace {

const QString kFallbackFileName = QStringLiteral("download");

// Commas outside quotes part the values of a repeated header; one value never holds any
// (a token has none, a quoted name keeps its own and filename* escapes them).
bool holdsSeveralValues(const QByteArray &value) {
  bool quoted = false;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // A backslash inside quotes covers the next character, so \" does not end the quoted part.
    if (quoted && c == '\\') {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      return true;
    }
  }
  return false;
}

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// Every "%" followed by two hex digits, the result read as UTF-8; "+" stays "+".
QString strictPercentDecoded(const QString &text) {
  QByteArray bytes;
  const QByteArray utf8 = text.toUtf8();
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '%') {
      bytes.append(utf8[i]);
      continue;
    }
    // A digit past the end counts as -1, so "%4" throws just as "%zz" does.
    const int high = i + 1 < utf8.size() ? hexDigit(QChar::fromLatin1(utf8[i + 1])) : -1;
    const int low = i + 2 < utf8.size() ? hexDigit(QChar::fromLatin1(utf8[i + 2])) : -1;
    if (high < 0 || low < 0) throw std::invalid_argument("malformed percent escape in file name");
    bytes.append(char(high * 16 + low));
    i += 2;
  }
  // Stateless makes a sequence cut short at the end an error instead of keeping it for a next
  // call. The decoding runs when the result becomes a QString, so hasError() must come after it.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = decoder.decode(bytes);
  if (decoder.hasError()) throw std::invalid_argument("file name is not UTF-8");
  return decoded;
}

}  // namespace

const QRegularExpression &fileNamePattern() {
  static const QRegularExpression pattern(
      QStringLiteral(R"re(filename\*?=(?:UTF-8'')?"?([^";]+)"?)re"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

QString contentDispositionFileName(const std::optional<QByteArray> &value) {
  if (!value) return kFallbackFileName;
  if (holdsSeveralValues(*value))
    throw std::invalid_argument("the answer has several content-disposition headers");
  const QRegularExpressionMatch match = fileNamePattern().match(QString::fromUtf8(*value));
  if (!match.hasMatch()) return kFallbackFileName;
  const QString decoded = strictPercentDecoded(match.captured(1));
  // A missing separator gives -1, so the cut keeps the whole name; "a/b\c.pdf" cuts at 3 and
  // leaves "c.pdf".
  const qsizetype cut =
      std::max(decoded.lastIndexOf(QLatin1Char('/')), decoded.lastIndexOf(QLatin1Char('\\')));
  const QString name = decoded.mid(cut + 1);
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return kFallbackFileName;
  return name;
}
