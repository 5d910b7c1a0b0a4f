/*
 * Turns a status text into a PrepStatus, with queued as the fallback.
 */
#include "prep_status.h"

PrepStatus parsePrepStatus(QStringView text) {
  return enumFromName(text, PrepStatus::queued);
}
