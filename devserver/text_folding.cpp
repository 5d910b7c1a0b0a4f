/*
 * Folds a text with ICU, falling back to Qt's plain case folding when ICU reports a failure.
 */
#include "text_folding.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

QString foldForMatching(const QString &text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2 *normalizer = icu::Normalizer2::getNFKCCasefoldInstance(status);
  if (U_FAILURE(status)) return text.toCaseFolded();
  const icu::UnicodeString source(reinterpret_cast<const UChar *>(text.utf16()),
                                  int32_t(text.size()));
  const icu::UnicodeString result = normalizer->normalize(source, status);
  if (U_FAILURE(status)) return text.toCaseFolded();
  // The length is passed because ICU's buffer need not end in a null; QString copies the
  // characters before result goes away.
  return QString(reinterpret_cast<const QChar *>(result.getBuffer()), result.length());
}
