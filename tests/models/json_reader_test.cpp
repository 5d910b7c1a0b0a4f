/*
 * Fixes the rules by which JsonReader takes typed values out of a JSON object. A reader is made
 * from the object and a record name, then asked for one key at a time in a required, defaulted or
 * optional form. Absent and null are treated alike: the required form throws, the defaulted one
 * gives its default and the optional one gives none. A default never hides a value of the wrong
 * type, which still throws ModelReadError. Integers are covered by a table whose rows carry the
 * getter to call; texts, flags, lists and the error message have cases of their own.
 */
#include "models/json_reader.h"
#include "model_json.h"
#include "models/print_to.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// One row of the reading table: a value under "k" (or absent), read one way, giving a value
// or failing.
struct ReadCase {
  // Used as the test name suffix as well as in failure output, so it must be unique and hold just
  // letters, digits or underscores.
  const char *name;
  const char *json;  // the object holding "k", or no "k" for absent
  // Returns an optional for every getter, so that required and defaulted readings fit in the same
  // table as those that may give none.
  std::function<std::optional<qint64>(const JsonReader &)> read;
  std::optional<qint64> expected;
  // When set, the row passes only on ModelReadError and expected is not looked at.
  bool fails;
};

void PrintTo(const ReadCase &c, std::ostream *os) {
  *os << c.name;
}

const auto requiredInteger = [](const JsonReader &r) { return std::optional(r.integer("k")); };
// No row holds 7 in its JSON, so a result of 7 can come only from the default.
const auto defaultedInteger = [](const JsonReader &r) { return std::optional(r.integer("k", 7)); };
const auto optionalInteger = [](const JsonReader &r) { return r.optionalInteger("k"); };
const auto wholeNumber = [](const JsonReader &r) { return r.wholeNumber("k"); };

class IntegerReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IntegerReading, FollowsTheReadingTable) {
  const ReadCase &c = GetParam();
  const Json object = parseJson(c.json);
  const JsonReader reader(object, "Test");
  if (c.fails) {
    EXPECT_THROW(c.read(reader), ModelReadError);
  } else {
    EXPECT_EQ(c.read(reader), c.expected);
  }
}

// Fractions are cut toward zero: 1250.75 gives 1250, and -12.9 gives -12, not -13.
// 9223372036854775807 is the largest qint64, and one more fails instead of wrapping round, as does
// 1e300. wholeNumber is stricter about the written form: 4 and -4 pass, but 4.0 and 4e0 fail
// although their value is whole. A number written as text fails in each form tried.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerReading,
    ::testing::Values(
        ReadCase{"FractionDropped", R"({"k": 1250.75})", requiredInteger, 1250, false},
        ReadCase{"NegativeTowardZero", R"({"k": -12.9})", requiredInteger, -12, false},
        ReadCase{"PlainInteger", R"({"k": 42})", requiredInteger, 42, false},
        ReadCase{"Exponent", R"({"k": 1.5e3})", requiredInteger, 1500, false},
        ReadCase{"LargestInteger", R"({"k": 9223372036854775807})", requiredInteger,
                 9223372036854775807LL, false},
        ReadCase{"BeyondSignedRange", R"({"k": 9223372036854775808})", requiredInteger,
                 std::nullopt, true},
        ReadCase{"HugeFloat", R"({"k": 1e300})", requiredInteger, std::nullopt, true},
        ReadCase{"DigitsAsText", R"({"k": "1250"})", requiredInteger, std::nullopt, true},
        ReadCase{"RequiredAbsent", R"({})", requiredInteger, std::nullopt, true},
        ReadCase{"RequiredNull", R"({"k": null})", requiredInteger, std::nullopt, true},
        ReadCase{"RequiredFlag", R"({"k": true})", requiredInteger, std::nullopt, true},
        ReadCase{"DefaultAbsent", R"({})", defaultedInteger, 7, false},
        ReadCase{"DefaultNull", R"({"k": null})", defaultedInteger, 7, false},
        ReadCase{"DefaultNumber", R"({"k": 3.99})", defaultedInteger, 3, false},
        ReadCase{"DefaultText", R"({"k": "3"})", defaultedInteger, std::nullopt, true},
        ReadCase{"OptionalAbsent", R"({})", optionalInteger, std::nullopt, false},
        ReadCase{"OptionalNull", R"({"k": null})", optionalInteger, std::nullopt, false},
        ReadCase{"OptionalArray", R"({"k": [1]})", optionalInteger, std::nullopt, true},
        ReadCase{"WholeNumberReads", R"({"k": 4})", wholeNumber, 4, false},
        ReadCase{"WholeNumberNegative", R"({"k": -4})", wholeNumber, -4, false},
        ReadCase{"WholeNumberPoint", R"({"k": 4.0})", wholeNumber, std::nullopt, true},
        ReadCase{"WholeNumberExponent", R"({"k": 4e0})", wholeNumber, std::nullopt, true},
        ReadCase{"WholeNumberText", R"({"k": "4"})", wholeNumber, std::nullopt, true},
        ReadCase{"WholeNumberAbsent", R"({})", wholeNumber, std::nullopt, false},
        ReadCase{"WholeNumberNull", R"({"k": null})", wholeNumber, std::nullopt, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextReading, RequiredDefaultedAndOptionalTexts) {
  const Json object = parseJson(R"({"t": "x", "e": "", "n": null, "i": 1})");
  const JsonReader r(object, "Test");
  EXPECT_EQ(r.text("t"), u"x");
  EXPECT_THROW(r.text("n"), ModelReadError);
  EXPECT_THROW(r.text("missing"), ModelReadError);
  EXPECT_THROW(r.text("i"), ModelReadError);
  EXPECT_EQ(r.text("missing", QStringLiteral("d")), u"d");
  EXPECT_EQ(r.text("n", QStringLiteral("d")), u"d");
  // The default replaces a missing or null text, but not an empty one, which counts as given.
  EXPECT_EQ(r.text("e", QStringLiteral("d")), u"");
  EXPECT_THROW(r.text("i", QStringLiteral("d")), ModelReadError);
  EXPECT_EQ(r.optionalText("n"), std::nullopt);
  EXPECT_EQ(r.optionalText("e"), QString());
  // Here the empty text does count as nothing, unlike in optionalText just above.
  EXPECT_EQ(r.nonEmptyText("e"), std::nullopt);
}

TEST(FlagReading, OnlyJsonBooleansAreFlags) {
  const Json object = parseJson(R"({"t": true, "f": false, "n": null, "z": 0, "s": "true"})");
  const JsonReader r(object, "Test");
  // The default is the opposite of the stored value, so this shows that a stored false wins.
  EXPECT_FALSE(r.flag("f", true));
  EXPECT_TRUE(r.flag("n", true));
  EXPECT_EQ(r.optionalFlag("missing"), std::nullopt);
  EXPECT_EQ(r.optionalFlag("t"), true);
  // Neither 0 nor the text "true" is converted, and the default does not step in for them.
  EXPECT_THROW(r.flag("z", false), ModelReadError);
  EXPECT_THROW(r.flag("s", false), ModelReadError);
}

TEST(ListReading, TextListsAndNonArraysFail) {
  const Json object = parseJson(R"({"a": ["x", "y"], "n": null, "o": {}, "m": ["x", 1]})");
  const JsonReader r(object, "Test");
  EXPECT_EQ(r.textList("a"), (QList<QString>{QStringLiteral("x"), QStringLiteral("y")}));
  EXPECT_TRUE(r.textList("n").isEmpty());
  EXPECT_TRUE(r.textList("missing").isEmpty());
  EXPECT_THROW(r.textList("o"), ModelReadError);
  // One element that is not text fails the whole list; it is not skipped.
  EXPECT_THROW(r.textList("m"), ModelReadError);
}

TEST(ReadError, NamesTheRecordAndTheKey) {
  const Json object = parseJson(R"({"price": "1250"})");
  // Caught by hand because the message is compared too, and EXPECT_THROW checks only the type.
  try {
    JsonReader(object, "Product").integer("price");
    FAIL() << "no error";
  } catch (const ModelReadError &error) {
    EXPECT_STREQ(error.what(), "Product: \"price\" must be a number");
  }
  // An array is refused when the reader is made, before a key is asked for.
  EXPECT_THROW(JsonReader(parseJson("[]"), "Product"), ModelReadError);
}

}  // namespace
