/*
 * Checks how a failed transport becomes an AppError and how JSON text is parsed on the way. The
 * helpers build a failure from a status and a raw body, decoded by the same decodeBody the type
 * offers, and the parameterized suite compares the mapped error with the expected one. The
 * remaining tests cover failures with no response, failures that carry a cause, malformed error
 * bodies, the nesting bound of the parser and the printed form of the error variants.
 */
#include "core/api/error_mapping.h"
#include "models/json_parse.h"

#include "printers.h"

#include <gtest/gtest.h>

namespace {

// Sets the response alone, so cause and kind keep their defaults and the mapping has nothing but
// the status and the body to go by.
TransportFailure answered(int status, const QByteArray &body) {
  TransportFailure failure;
  failure.response = TransportFailure::Response{status, TransportFailure::decodeBody(body)};
  return failure;
}

// `depth` lists, one inside the other, around a 1.
QByteArray nestedLists(int depth) {
  // The text is 2 * depth + 1 bytes long: depth 2 gives [[1]], which is 5 bytes.
  return QByteArray(depth, '[') + '1' + QByteArray(depth, ']');
}

// The value of x sits inside three objects, so 252 lists in it make a text nested 255 levels deep.
// Anyone who adds a wrapper here must lower the 252 of the boundary case by one.
QByteArray errorWithDetails(const QByteArray &details) {
  return R"({"error":{"code":"bad","message":"m","details":{"x":)" + details + "}}}";
}

struct AnswerCase {
  const char *name;
  int status;
  QByteArray body;
  ApiError expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the name. Without it a failing
// case would be shown as the raw bytes of the struct.
void PrintTo(const AnswerCase &c, std::ostream *os) {
  *os << c.name;
}

class ErrorAnswerMapping : public testing::TestWithParam<AnswerCase> {};

// The type is asserted first, since the next line dereferences the pointer that as gives and a
// mismatch must stop the test before that.
TEST_P(ErrorAnswerMapping, GivesTheApiErrorOfTheBody) {
  const AnswerCase &c = GetParam();
  const AppError error = appErrorFromTransport(answered(c.status, c.body));
  ASSERT_TRUE(error.is<ApiError>()) << error;
  EXPECT_EQ(*error.as<ApiError>(), c.expected) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ErrorAnswerMapping,
    testing::Values(
        AnswerCase{
            "RateLimitedKeepsCodeAndDetails", 429,
            R"({"error":{"code":"rate_limited","message":"slow down","details":{"retry_after_seconds":90}}})",
            ApiError{"slow down", 429, "rate_limited", Json{{"retry_after_seconds", 90}}}},
        AnswerCase{"HtmlPageBecomesHttpStatus", 500, "<html><body>Bad gateway</body></html>",
                   ApiError{"HTTP 500", 500, "http_500", Json::object()}},
        AnswerCase{"EmptyErrorObjectIsUnknown", 400, R"({"error":{}})",
                   ApiError{"", 400, "unknown", Json::object()}},
        AnswerCase{"ErrorThatIsNoObjectFallsToStatus", 404, R"({"error":"not found"})",
                   ApiError{"HTTP 404", 404, "http_404", Json::object()}},
        AnswerCase{"JsonListFallsToStatus", 502, R"([1,2])",
                   ApiError{"HTTP 502", 502, "http_502", Json::object()}},
        AnswerCase{"EmptyBodyFallsToStatus", 503, "",
                   ApiError{"HTTP 503", 503, "http_503", Json::object()}},
        // Copying details nested this deep would overflow the stack: they are no JSON.
        AnswerCase{"BodyNestedTooDeepFallsToStatus", 400, errorWithDetails(nestedLists(100000)),
                   ApiError{"HTTP 400", 400, "http_400", Json::object()}},
        AnswerCase{
            "DetailsAtTheDepthBoundAreKept", 400, errorWithDetails(nestedLists(252)),
            ApiError{"m", 400, "bad", Json{{"x", Json::parse(nestedLists(252).toStdString())}}}}),
    [](const auto &info) { return std::string(info.param.name); });

// With no response set, the kind passes unchanged into the NetworkError, whatever its text.
TEST(ErrorMapping, NoResponseIsANetworkErrorNamedByKind) {
  for (const char *kind : {"connectionTimeout", "sendTimeout", "receiveTimeout", "connectionError",
                           "cancel", "unknown"}) {
    TransportFailure failure;
    failure.kind = QString::fromLatin1(kind);
    EXPECT_EQ(appErrorFromTransport(failure), AppError(NetworkError{QString::fromLatin1(kind)}));
  }
}

TEST(JsonDepth, TextNestedPastTheBoundIsNoJson) {
  // The dump is compact, so its length proves that no level was lost: one bracket per level on
  // either side and the 1 between them.
  EXPECT_EQ(parseJsonText(nestedLists(kMaxJsonDepth).toStdString()).dump().size(),
            size_t(2 * kMaxJsonDepth + 1));
  EXPECT_TRUE(parseJsonText(nestedLists(kMaxJsonDepth + 1).toStdString()).is_discarded());
  // A million open brackets that never close must come back as a discarded value, with neither an
  // exception nor an exhausted stack.
  EXPECT_TRUE(parseJsonText(R"({"a":)" + std::string(1000000, '[')).is_discarded());
  EXPECT_TRUE(parseJsonText("{").is_discarded());
  EXPECT_EQ(parseJsonText(R"({"a":[1,{"b":null}]})"), (Json{{"a", {1, {{"b", nullptr}}}}}));
}

// The answer alone would map to an ApiError with status 401. A cause that is already an AppError
// is handed on instead, so a session that ended during the request is not reported as a plain
// refusal.
TEST(ErrorMapping, CauseWinsOverTheAnswer) {
  TransportFailure failure = answered(401, R"({"error":{"code":"invalid_session"}})");
  failure.cause = AppError(SessionExpiredError{});
  const AppError error = appErrorFromTransport(failure);
  EXPECT_TRUE(error.is<SessionExpiredError>());
  EXPECT_EQ(error.message(), "session_expired");
}

// An error member that is no object falls back to the status, but one that is an object with a
// member of the wrong type throws. Callers of the mapping have to expect both.
TEST(ErrorMapping, MalformedErrorBodyThrows) {
  for (const QByteArray &body :
       {QByteArray(R"({"error":{"code":7}})"), QByteArray(R"({"error":{"message":[]}})"),
        QByteArray(R"({"error":{"details":"x"}})")}) {
    EXPECT_ANY_THROW((void)appErrorFromTransport(answered(400, body))) << body.constData();
  }
}

// An absent code or an error that is no object gives nullopt, while a code of the wrong type
// throws, as in the mapping above.
TEST(ErrorMapping, ErrorCodeOfReadsOnlyAnErrorObject) {
  EXPECT_EQ(errorCodeOf(Json::parse(R"({"error":{"code":"unauthorized"}})")),
            QString("unauthorized"));
  EXPECT_EQ(errorCodeOf(Json::parse(R"({"error":{}})")), std::nullopt);
  EXPECT_EQ(errorCodeOf(Json::parse(R"({"error":"unauthorized"})")), std::nullopt);
  EXPECT_EQ(errorCodeOf(Json::parse(R"(["error"])")), std::nullopt);
  EXPECT_ANY_THROW((void)errorCodeOf(Json::parse(R"({"error":{"code":1}})")));
}

TEST(AppErrorPrinting, NamesTheVariantAndMessage) {
  EXPECT_EQ(AppError(ApiError{"HTTP 500", 500, "http_500", {}}).toString(), "ApiError(HTTP 500)");
  EXPECT_EQ(AppError(SessionExpiredError{}).toString(), "SessionExpiredError(session_expired)");
  EXPECT_EQ(AppError(NetworkError{"cancel"}).toString(), "NetworkError(cancel)");
  EXPECT_STREQ(AppError(GenericError{"boom"}).what(), "GenericError(boom)");
}

}  // namespace
