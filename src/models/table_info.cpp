/*
 * Builds a TableInfo from JSON, taking the open bill from the key "session"; area and QR code fall
 * back to empty texts.
 */
#include "table_info.h"

#include "json_reader.h"

TableInfo TableInfo::fromJson(const Json &json) {
  const JsonReader read(json, "TableInfo");
  return TableInfo(Fields{
      read.text("id"),
      read.text("branch_id"),
      read.text("name"),
      read.text("area", QString()),
      read.flag("is_active", true),
      read.text("qr_code", QString()),
      read.wholeNumber("capacity"),
      read.optionalRecord<OpenBillSummary>("session"),
  });
}
