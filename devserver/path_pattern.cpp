/*
 * Turns wildcard patterns into regular expressions that must fit the whole path, and takes the
 * "/v1" prefix off request paths.
 */
#include "path_pattern.h"

#include <QRegularExpression>

bool methodMatches(const QByteArray &pattern, const QByteArray &method) {
  return pattern.isEmpty() || pattern == "*" || pattern.toUpper() == method.toUpper();
}

bool pathMatches(const QString &pattern, const QString &apiPath) {
  QString expression;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'*') {
      const bool deep = i + 1 < pattern.size() && pattern[i + 1] == u'*';
      expression += deep ? QStringLiteral(".*") : QStringLiteral("[^/]*");
      // The second star is used up here, or it would be read as a wildcard of its own.
      if (deep) ++i;
    } else {
      expression += QRegularExpression::escape(QString(pattern[i]));
    }
  }
  const QRegularExpression re(QRegularExpression::anchoredPattern(expression));
  return re.match(apiPath).hasMatch();
}

QString apiPathOf(const QString &fullPath) {
  static const QString base = QStringLiteral("/v1");
  if (fullPath == base) return QStringLiteral("/");
  // The slash is required, so "/v1/x" becomes "/x" while "/v10/x" stays whole.
  if (fullPath.startsWith(base + u'/')) return fullPath.mid(base.size());
  return fullPath;
}
