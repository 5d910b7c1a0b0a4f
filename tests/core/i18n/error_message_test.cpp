/*
 * Checks the text a user sees for each kind of failure. Server answers are built as raw status and
 * body and sent through the real decoding and mapping, then errorMessage looks up a text by the
 * resulting code. The fixture lays one override over the English texts, so that both retry
 * arguments become visible. Errors without a text of their own are compared with the generic one.
 */
#include "core/api/error_message.h"
#include "core/api/error_mapping.h"
#include "core/i18n/translations.h"
#include "core/i18n/translations_revision.h"
#include "core/state/state_scope.h"
#include "core/storage/preferences_store.h"

#include "../storage/preferences_fixture.h"
#include "printers.h"

namespace {

// Starts from the raw bytes rather than a ready ApiError, so bodies that are not JSON, or lack a
// code, pass through the same steps as a real answer.
AppError fromAnswer(int status, const QByteArray &body) {
  TransportFailure failure;
  failure.response = TransportFailure::Response{status, TransportFailure::decodeBody(body)};
  return appErrorFromTransport(failure);
}

class ErrorMessageTest : public PreferencesFixture {
 protected:
  void SetUp() override {
    PreferencesFixture::SetUp();
    // A text that shows both arguments, laid over the English file as the server would.
    m_scope.read<PreferencesStore>().writeTextOverrides(
        "en", {{"errors.rate_limited", "wait {seconds} s, about {minutes} min"}});
    // Built after the override is stored: an existing Translations would go on showing the file's
    // text until the revision is bumped.
    m_translations.emplace(m_scope, "en_US");
  }
  const Translations &translations() const { return *m_translations; }
  QString generic() const { return translations().text(TextKey(u"errors.generic")); }

  // Declared before m_translations, so it is destroyed after it; Translations is built on this
  // scope.
  StateScope m_scope;
  // Optional because it can be built only once SetUp has stored the override.
  std::optional<Translations> m_translations;
};

struct RetryCase {
  const char *details;
  QString expected;
};

TEST_F(ErrorMessageTest, RetryAfterFillsSecondsAndMinutesRoundedUp) {
  // Minutes are seconds divided by 60 and rounded up: 90 gives 1.5 and so 2, 61 also gives 2, and
  // 60 gives exactly 1. A wait of 0.2 becomes 1 s first and then 1 min. Without
  // retry_after_seconds the seconds are filled with nothing, which leaves two spaces, and the
  // minutes show 1.
  for (const RetryCase &c : {RetryCase{R"({"retry_after_seconds":90})", "wait 90 s, about 2 min"},
                             RetryCase{R"({"retry_after_seconds":61})", "wait 61 s, about 2 min"},
                             RetryCase{R"({"retry_after_seconds":60})", "wait 60 s, about 1 min"},
                             RetryCase{R"({"retry_after_seconds":0})", "wait 0 s, about 0 min"},
                             // Parts of a second round up before the minutes are worked out.
                             RetryCase{R"({"retry_after_seconds":60.5})", "wait 61 s, about 2 min"},
                             RetryCase{R"({"retry_after_seconds":0.2})", "wait 1 s, about 1 min"},
                             RetryCase{R"({})", "wait  s, about 1 min"}}) {
    // The details are inserted as JSON text; the closing braces end the error object and then the
    // body.
    const QByteArray body =
        QByteArray(R"({"error":{"code":"rate_limited","message":"server words","details":)") +
        c.details + "}}";
    const AppError error = fromAnswer(429, body);
    ASSERT_EQ(error.as<ApiError>()->status, 429);
    EXPECT_EQ(errorMessage(error, translations()), c.expected) << c.details;
  }
}

TEST_F(ErrorMessageTest, CodesWithoutTextShowTheGenericText) {
  ASSERT_TRUE(translations().has(TextKey(u"errors.generic")));
  // The bodies cover an answer that is not JSON, an error object without a code, and a code the
  // client has no text for.
  for (const auto &[status, body] :
       {std::pair{500, QByteArray("<html>oops</html>")},
        std::pair{400, QByteArray(R"({"error":{}})")},
        std::pair{409, QByteArray(R"({"error":{"code":"never_heard_of"}})")}}) {
    const AppError error = fromAnswer(status, body);
    // Makes sure the case really has no text; otherwise the comparison below would not test the
    // fallback.
    ASSERT_FALSE(translations().has(TextKey::composed("errors." + error.as<ApiError>()->code)));
    EXPECT_EQ(errorMessage(error, translations()), generic()) << body.constData();
  }
}

TEST_F(ErrorMessageTest, EachKindHasItsOwnText) {
  // The strings inside NetworkError and GenericError are technical details and must not appear in
  // the message.
  EXPECT_EQ(errorMessage(NetworkError{"connectionError"}, translations()),
            "Cannot reach the server. Check your connection and try again.");
  EXPECT_EQ(errorMessage(SessionExpiredError{}, translations()),
            "Your session has expired. Please sign in again.");
  EXPECT_EQ(errorMessage(GenericError{"json type error"}, translations()), generic());
  EXPECT_EQ(errorMessage(ApiError{"", 400, "missing_fields", Json::object()}, translations()),
            "Please fill in all fields.");
}

}  // namespace
