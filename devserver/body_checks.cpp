/*
 * Judges a body by its header and by one scan of its raw text, without building any JSON.
 */
#include "body_checks.h"

namespace body_checks {

bool declaresJson(const HttpRequest &request) {
  const QByteArray type = request.header("content-type");
  const qsizetype end = type.indexOf(';');
  return (end < 0 ? type : type.left(end)).trimmed().toLower() == "application/json";
}

bool nestsDeeperThan(QByteArrayView text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[1]]" passes and "[[[" is refused.
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace body_checks
