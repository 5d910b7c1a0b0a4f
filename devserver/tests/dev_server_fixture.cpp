/*
 * Logs a user in over the API and hands the test both session tokens.
 */
#include "dev_server_fixture.h"

DevServerFixture::Tokens DevServerFixture::signIn(const std::string &email,
                                                  const std::string &password) {
  const WireAnswer answer = api.post(QStringLiteral("/auth/login"), loginBody(email, password));
  EXPECT_EQ(answer.status, 200) << answer.raw.toStdString();
  // EXPECT does not stop the function, so a failed login returns empty tokens here instead of
  // reading a session that is absent.
  if (answer.status != 200 || !answer.body.contains("session")) return {};
  const Json &session = answer.body["session"];
  return {QByteArray::fromStdString(session.value("access_token", std::string())),
          QByteArray::fromStdString(session.value("refresh_token", std::string()))};
}
