/*
 * Checks how a realtime event becomes the arguments of the ready notice, without a shell or a
 * server. Each table row holds an event and the expected item and table texts, or nullopt where no
 * notice is due. A notice needs the right event type, the status "ready" and at least one item
 * with a name; the table names are optional.
 */
#include "shell/ready_toast.h"

#include "printers.h"

#include <gtest/gtest.h>

namespace {

// Fixes the type and branch, so the rows differ only in their data; the row for another type
// builds its event by hand.
RealtimeEvent prepChanged(Json data) {
  return RealtimeEvent{QStringLiteral("order_item.prep_changed"), QStringLiteral("b-hall"),
                       std::move(data)};
}

const Json latteAndTost = Json::array(
    {{{"quantity", 2}, {"product_name", "Latte"}}, {{"quantity", 1}, {"product_name", "Tost"}}});

// An empty args means that no notice is expected, while args with an empty table still expects
// one.
struct ArgsCase {
  const char *what;
  RealtimeEvent event;
  std::optional<ReadyToastArgs> args;
};

TEST(ReadyToast, ReadyItemsGiveTheNoticeArgumentsAndOtherEventsNone) {
  // In the row of null and missing fields, an item without a usable quantity keeps its bare name,
  // one without a name is dropped, and 2.0 prints as "2×". Of its table names only "Masa 4" is
  // left, with no stray commas.
  const ArgsCase cases[] = {
      {"two items at one table",
       prepChanged({{"status", "ready"}, {"items", latteAndTost}, {"table_names", {"Masa 4"}}}),
       ReadyToastArgs{"2× Latte, 1× Tost", "Masa 4"}},
      {"several tables",
       prepChanged({{"status", "ready"}, {"items", latteAndTost}, {"table_names", {"A1", "B2"}}}),
       ReadyToastArgs{"2× Latte, 1× Tost", "A1, B2"}},
      {"no table names", prepChanged({{"status", "ready"}, {"items", latteAndTost}}),
       ReadyToastArgs{"2× Latte, 1× Tost", ""}},
      {"table names not a list",
       prepChanged({{"status", "ready"}, {"items", latteAndTost}, {"table_names", "Masa 4"}}),
       ReadyToastArgs{"2× Latte, 1× Tost", ""}},
      {"preparing", prepChanged({{"status", "preparing"}, {"items", latteAndTost}}), std::nullopt},
      {"ready without items", prepChanged({{"status", "ready"}, {"items", Json::array()}}),
       std::nullopt},
      {"ready, items missing", prepChanged({{"status", "ready"}}), std::nullopt},
      {"status missing", prepChanged({{"items", latteAndTost}}), std::nullopt},
      {"another type",
       RealtimeEvent{"order.created", std::nullopt, {{"status", "ready"}, {"items", latteAndTost}}},
       std::nullopt},
      // Missing and null fields are left out instead of printed.
      {"null and missing fields",
       prepChanged({{"status", "ready"},
                    {"items", Json::array({{{"quantity", nullptr}, {"product_name", "Tost"}},
                                           {{"product_name", "Çay"}},
                                           {{"quantity", 3}},
                                           {{"quantity", 2}, {"product_name", nullptr}},
                                           "not an item",
                                           {{"quantity", 2.0}, {"product_name", "Su"}}})},
                    {"table_names", Json::array({nullptr, "Masa 4", ""})}}),
       ReadyToastArgs{"Tost, Çay, 2× Su", "Masa 4"}},
      {"no item with a name",
       prepChanged({{"status", "ready"}, {"items", Json::array({{{"quantity", 1}}})}}),
       std::nullopt},
  };
  for (const ArgsCase &c : cases) {
    const std::optional<ReadyToastArgs> args = readyToastArgs(c.event);
    // Has to be an assertion: the lines below read both optionals, and reading an empty one is
    // undefined. A mismatch ends the test, so later rows do not run.
    ASSERT_EQ(args.has_value(), c.args.has_value()) << c.what;
    if (!args) continue;
    EXPECT_EQ(args->items, c.args->items) << c.what;
    EXPECT_EQ(args->table, c.args->table) << c.what;
    EXPECT_FALSE(args->items.contains(QStringLiteral("null"))) << c.what;
  }
}

}  // namespace
