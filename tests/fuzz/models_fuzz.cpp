#include "models/app_user.h"
#include "models/bill.h"
#include "models/branch.h"
#include "models/business_settings.h"
#include "models/category.h"
#include "models/daily_report.h"
#include "models/placed_order.h"
#include "models/product.h"
#include "models/staff_member.h"
#include "models/table_info.h"

#include <cstddef>
#include <cstdint>

namespace {

// A reading may fail only with ModelReadError; anything else escapes and is a finding.
// Printing, comparing and hashing every record read exercises the derived semantics too.
template <class Record>
void readGenerated(const Json &json) {
  try {
    const Record record = Record::fromJson(json);
    const Record again = Record::fromJson(json);
    if (!(record == again) || qHash(record) != qHash(again)) __builtin_trap();
    (void)toString(record);
  } catch (const ModelReadError &) {
  }
}

template <class Record>
void readOther(const Json &json) {
  try {
    (void)Record::fromJson(json);
  } catch (const ModelReadError &) {
  }
}

void readAll(const Json &json) {
  readGenerated<AppUser>(json);
  readGenerated<TenantInfo>(json);
  readGenerated<Branch>(json);
  readGenerated<TableInfo>(json);
  readGenerated<OpenBillSummary>(json);
  readGenerated<Product>(json);
  readGenerated<Category>(json);
  readGenerated<Bill>(json);
  readGenerated<BillItem>(json);
  readGenerated<Payment>(json);
  readGenerated<Adjustment>(json);
  readGenerated<PlacedOrder>(json);
  readGenerated<DailyReport>(json);
  readOther<BusinessSettings>(json);
  readOther<StaffMember>(json);
  (void)parseReportDate(json);
  (void)parseOptionalDate(json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const Json json = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return 0;
  readAll(json);
  // List answers hold records as elements; reading each one reaches the same code deeper.
  if (json.is_array()) {
    for (const Json &element : json) readAll(element);
  }
  return 0;
}
