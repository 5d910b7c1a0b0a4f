/*
 * Checks the data side of two-factor sign-in: how the repository reads the server's answers and
 * writes its request bodies, which text an error turns into, how a secret is grouped for reading
 * and how the code field filters what arrives. The repository test plants an answer for the next
 * matching request and then runs the call, so planting has to come first. The other tests work on
 * values and widgets alone and need no planted answer.
 */
#include "core/i18n/translations.h"
#include "features/security/one_time_code_field.h"
#include "features/security/totp_repository.h"
#include "features/security/totp_texts.h"
#include "printers.h"
#include "security_fixture.h"

#include <QSignalSpy>

using testing_support::runTask;

namespace {

class TotpDataTest : public SecurityFixture {};

TEST_F(TotpDataTest, TheRepositoryReadsOnlyWhatTheWireSays) {
  signIn(kManager, kManagerPassword);
  TotpRepository &repository = scope.read<TotpRepository>();
  // Only a JSON boolean switches the status on. The text "true" and the number 1 read as off, and
  // the call still succeeds instead of reporting an error.
  const struct {
    const char *what;
    Json me;
    bool enabled;
  } statuses[] = {
      {"the boolean", {{"totp_enabled", true}}, true},
      {"a text true", {{"totp_enabled", "true"}}, false},
      {"a number", {{"totp_enabled", 1}}, false},
      {"absent", Json::object(), false},
  };
  for (const auto &c : statuses) {
    SCOPED_TRACE(c.what);
    server.faults().answerNext("GET", QStringLiteral("/me"), c.me);
    const Result<bool> status = runTask(repository.status());
    ASSERT_NE(status.value(), nullptr);
    EXPECT_EQ(*status.value(), c.enabled);
  }

  // Missing keys are empty texts; a key of another type fails the set-up.
  server.faults().answerNext("POST", QStringLiteral("/me/totp/setup"), Json{{"secret", nullptr}});
  const Result<TotpSetup> empty = runTask(repository.setup(QStringLiteral("x")));
  ASSERT_NE(empty.value(), nullptr);
  // A null secret counts like the missing otpauth_url: both become empty, so the result equals a
  // default TotpSetup.
  EXPECT_EQ(*empty.value(), TotpSetup());
  server.faults().answerNext("POST", QStringLiteral("/me/totp/setup"),
                             Json{{"secret", "ABC"}, {"otpauth_url", 7}});
  const Result<TotpSetup> odd = runTask(repository.setup(QStringLiteral("x")));
  ASSERT_NE(odd.error(), nullptr);
  EXPECT_TRUE(odd.error()->is<GenericError>());

  // Passwords travel as typed, codes trimmed.
  runTask(repository.setup(QStringLiteral("  spaced pass ")));
  runTask(repository.disable(QStringLiteral(" pw "), QStringLiteral(" 123456 ")));
  // The calls above posted to the same path with "x", so back() picks out the request with the
  // spaced password.
  EXPECT_EQ(sent("POST", "/me/totp/setup").back().body["current_password"], "  spaced pass ");
  EXPECT_EQ(sent("POST", "/me/totp/disable").back().body,
            (Json{{"current_password", " pw "}, {"code", "123456"}}));
}

TEST_F(TotpDataTest, FeatureCodesHaveTheirOwnTextsAndTheRestTheGeneralOnes) {
  const Translations &translations = scope.read<Translations>();
  // Text and status are the same for every code, so only the code can decide which message comes
  // out.
  const auto api = [](const char *code) {
    return AppError(ApiError{QStringLiteral("m"), 409, QString::fromLatin1(code)});
  };
  const struct {
    AppError error;
    const char16_t *key;
  } cases[] = {
      {api("totp_already_enabled"), u"security.already_on"},
      {api("totp_not_set_up"), u"security.not_set_up"},
      {api("totp_not_allowed"), u"security.not_allowed"},
      {api("invalid_totp_code"), u"errors.invalid_totp_code"},
      {AppError(NetworkError{QStringLiteral("timeout")}), u"errors.network"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.error.toString().toStdString());
    EXPECT_EQ(totpErrorMessage(c.error, translations), text(c.key));
  }
  EXPECT_TRUE(isTotpAlreadyEnabled(api("totp_already_enabled")));
  // The same word as the message of a GenericError does not count: the check goes by the API code.
  EXPECT_FALSE(
      isTotpAlreadyEnabled(AppError(GenericError{QStringLiteral("totp_already_enabled")})));
}

TEST(GroupSecret, CutsIntoFoursWithoutTheBlanks) {
  // Ten letters give groups of 4, 4 and 2.
  EXPECT_EQ(groupSecret(QStringLiteral("ABCDEFGHIJ")), "ABCD EFGH IJ");
  // Blanks and the tab go first and the cut comes after: "abcdEFgh" becomes "abcd EFgh", with the
  // letter case kept.
  EXPECT_EQ(groupSecret(QStringLiteral(" ab cd\tEFgh ")), "abcd EFgh");
  EXPECT_EQ(groupSecret(QString()), "");
}

TEST_F(TotpDataTest, TheCodeFieldKeepsSixDigitsOfWhateverArrives) {
  auto *field = new OneTimeCodeField(QStringLiteral("code"));
  show(field);
  QSignalSpy changes(field, &OneTimeCodeField::codeChanged);
  // Eight characters arrive in one edit. A plain limit of six characters would keep "12 34-" and
  // lose the last two digits, so the filter has to run before the limit.
  paste(field->input(), QStringLiteral("12 34-56"));
  EXPECT_EQ(field->text(), "123456");
  EXPECT_TRUE(field->isComplete());
  EXPECT_EQ(changes.last().at(0).toString(), "123456");
  // A seventh digit cannot get in.
  type(field->input(), QStringLiteral("7"));
  EXPECT_EQ(field->text(), "123456");
  field->setText(QString());
  // The letters and the blank are dropped key by key, which leaves three digits of six.
  type(field->input(), QStringLiteral("9a8b 7"));
  EXPECT_EQ(field->text(), "987");
  EXPECT_FALSE(field->isComplete());
}

}  // namespace
