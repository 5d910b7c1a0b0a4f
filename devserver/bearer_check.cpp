/*
 * Turns the registry's verdict on a bearer token into no refusal or a 401, whose code lets a
 * client tell a session that was ended from a token that is expired or unknown.
 */
#include "bearer_check.h"

std::optional<HttpReply> checkBearer(const SessionRegistry &sessions, const HttpRequest &request,
                                     Principal *principal) {
  switch (sessions.checkAccess(request.bearerToken(), principal)) {
    case SessionRegistry::AccessCheck::Valid:
      return std::nullopt;
    case SessionRegistry::AccessCheck::Revoked:
      return HttpReply::error(401, QStringLiteral("invalid_session"),
                              QStringLiteral("The session has ended."));
    case SessionRegistry::AccessCheck::Expired:
      return HttpReply::error(401, QStringLiteral("unauthorized"),
                              QStringLiteral("The access token has expired."));
    // Leaves the switch for the closing answer, so each path returns a value.
    case SessionRegistry::AccessCheck::Unknown:
      break;
  }
  return HttpReply::error(401, QStringLiteral("unauthorized"), QStringLiteral("Sign-in required."));
}
