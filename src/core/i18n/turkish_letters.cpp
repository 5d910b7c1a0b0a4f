/*
 * Maps lower-case letters only; a capital such as 'Ç' comes back unchanged, so text must be
 * lower-cased before folding.
 */
#include "core/i18n/turkish_letters.h"

QChar foldTurkishLetter(QChar letter) {
  switch (letter.unicode()) {
    case u'ç':
      return u'c';
    case u'ğ':
      return u'g';
    case u'ı':
      return u'i';
    case u'ö':
      return u'o';
    case u'ş':
      return u's';
    case u'ü':
      return u'u';
    case u'â':
      return u'a';
    case u'î':
      return u'i';
    case u'û':
      return u'u';
    default:
      return letter;
  }
}
