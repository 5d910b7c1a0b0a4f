// The "/__test/" paths: the same controls as DevServer's accessors, for tests in other processes.
#include "dev_server.h"

#include <stdexcept>

namespace {
// An empty text passes, unlike in the seed readers; only a missing one throws, which ends the
// handler before it changes anything if the call comes first.
QString controlText(const Json &body, const char *key) {
  auto text = jsonString(body, key);
  if (!text) throw std::runtime_error(std::string("needs a text \"") + key + '"');
  return *text;
}

// Absent and null give the fallback. A fraction is accepted and cut off, so 2.9 becomes 2, but a
// number written as a text throws.
int intOr(const Json &body, const char *key, int fallback) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return fallback;
  if (!it->is_number()) throw std::runtime_error(std::string("needs a number \"") + key + '"');
  return it->get<int>();
}

// Uppercased so that "post" and "POST" name the same method. The key is optional, in contrast to
// the path the fault routes demand.
QByteArray methodOf(const Json &body) {
  return jsonText(body, "method").toUpper().toLatin1();
}

// The extra keys are merged over the base, so {"delivered": 3} answers {"ok": true, "delivered":
// 3}, and an extra "ok" would replace the first. "extra" must be an object.
HttpReply done(const Json &extra = Json::object()) {
  Json body = {{"ok", true}};
  body.update(extra);
  return HttpReply::json(body);
}
}  // namespace

// Fills a route table of its own, with paths that leave out the "/__test" prefix. The handlers
// capture this and read the members when a request arrives, so they act on the server's state at
// that time. Input errors are thrown from the handler as std::runtime_error rather than answered
// in place.
void DevServer::addControlRoutes() {
  using Access = RouteTable::Access;
  auto &r = m_controlRoutes;

  r.add("GET", QStringLiteral("/requests"), Access::Public,
        [this](const RouteContext &) { return HttpReply::json(m_log.toJson()); });
  // Lets a test empty the log before the step it examines, so that a following GET shows only
  // later requests.
  r.add("DELETE", QStringLiteral("/requests"), Access::Public, [this](const RouteContext &) {
    m_log.clear();
    return done();
  });

  // Path and code are required; the rest has defaults. A body with just those two asks for one
  // failure with status 500 and empty details.
  r.add("POST", QStringLiteral("/faults/fail"), Access::Public, [this](const RouteContext &c) {
    const Json body = c.request.jsonObject();
    m_faults.failNext(methodOf(body), controlText(body, "path"), intOr(body, "status", 500),
                      controlText(body, "code"), intOr(body, "times", 1), jsonText(body, "message"),
                      body.value("details", Json::object()));
    return done();
  });
  r.add("POST", QStringLiteral("/faults/delay"), Access::Public, [this](const RouteContext &c) {
    const Json body = c.request.jsonObject();
    const std::chrono::milliseconds ms(intOr(body, "ms", 0));
    // The presence of "every" picks the mode: with it the delay goes to delayEvery() and "times"
    // is not read; without it "times" applies. "ms" defaults to 0 in both.
    if (body.contains("every"))
      m_faults.delayEvery(methodOf(body), controlText(body, "path"), intOr(body, "every", 1), ms);
    else
      m_faults.delay(methodOf(body), controlText(body, "path"), ms, intOr(body, "times", -1));
    return done();
  });
  r.add("POST", QStringLiteral("/faults/drop"), Access::Public, [this](const RouteContext &c) {
    const Json body = c.request.jsonObject();
    m_faults.dropAfterCommit(methodOf(body), controlText(body, "path"), intOr(body, "times", 1));
    return done();
  });
  // The answer's body travels as a text inside the JSON and is not parsed here, so a test can ask
  // for a broken answer such as {"id": that no JSON value could express.
  r.add("POST", QStringLiteral("/faults/raw"), Access::Public, [this](const RouteContext &c) {
    const Json body = c.request.jsonObject();
    m_faults.answerRawNext(methodOf(body), controlText(body, "path"),
                           controlText(body, "body").toUtf8(), intOr(body, "times", 1));
    return done();
  });
  r.add("DELETE", QStringLiteral("/faults"), Access::Public, [this](const RouteContext &) {
    m_faults.clear();
    return done();
  });

  r.add("PUT", QStringLiteral("/report-export/dispositions"), Access::Public,
        [this](const RouteContext &c) {
          const Json body = c.request.jsonObject();
          const auto values = body.find("values");
          if (values == body.end() || !values->is_array())
            throw std::runtime_error("needs a list \"values\"");
          // Collected in full before being handed over, so one bad item throws and leaves the
          // earlier setting untouched. The order of the list is kept.
          QList<QByteArray> headers;
          for (const Json &value : *values) {
            if (!value.is_string()) throw std::runtime_error("\"values\" holds texts only");
            headers << QByteArray::fromStdString(value.get<std::string>());
          }
          m_reportExport.setDispositions(std::move(headers));
          return done();
        });
  // Passes no list at all, which is distinct from the empty list a PUT with [] sets.
  r.add("DELETE", QStringLiteral("/report-export/dispositions"), Access::Public,
        [this](const RouteContext &) {
          m_reportExport.setDispositions(std::nullopt);
          return done();
        });

  r.add("POST", QStringLiteral("/reset"), Access::Public, [this](const RouteContext &) {
    // A failed reset answers 500 with the reason the server kept in m_error, so a test in another
    // process can see what was wrong with the seed.
    if (!reset()) return HttpReply::error(500, QStringLiteral("seed_failed"), m_error);
    return done();
  });
  r.add("PUT", QStringLiteral("/token-lifetime"), Access::Public, [this](const RouteContext &c) {
    const Json body = c.request.jsonObject();
    // Checked by hand because there is no sensible fallback and intOr() would cut off fractions.
    if (!body.contains("seconds") || !body["seconds"].is_number())
      throw std::runtime_error("needs a number \"seconds\"");
    // Seconds may have a fraction: 0.5 gives 500 ms. What is left below a millisecond is cut off,
    // so 1.2345 gives 1234 ms.
    setAccessTokenLifetime(std::chrono::milliseconds(qint64(body["seconds"].get<double>() * 1000)));
    return done();
  });
  r.add("POST", QStringLiteral("/sessions/revoke-access"), Access::Public,
        [this](const RouteContext &) {
          m_sessions.revokeAccessTokens();
          return done();
        });
  r.add("POST", QStringLiteral("/users/{user}/end-sessions"), Access::Public,
        [this](const RouteContext &c) {
          // The path part may be an id or an e-mail, since findUser() takes both; the sessions are
          // then ended by the id it found.
          const User *user = m_store.findUser(c.request.params.value(QStringLiteral("user")));
          if (!user) return HttpReply::error(404, QStringLiteral("not_found"));
          m_sessions.endSessionsOf(user->id);
          return done();
        });

  r.add("PUT", QStringLiteral("/config"), Access::Public, [this](const RouteContext &c) {
    // Reads json() and not jsonObject(), as nothing here demands that the document be an object.
    auto document = c.request.json();
    if (!document) throw std::runtime_error("needs a JSON body");
    m_documents.setConfig(*document);
    return done();
  });
  // Without "items" an empty object is set for the language code in the path.
  r.add("PUT", QStringLiteral("/translations/{code}"), Access::Public,
        [this](const RouteContext &c) {
          const Json body = c.request.jsonObject();
          m_documents.setTranslations(c.request.params.value(QStringLiteral("code")),
                                      body.value("items", Json::object()));
          return done();
        });
  r.add("PUT", QStringLiteral("/appcast"), Access::Public, [this](const RouteContext &c) {
    // The content type picks the form. An XML body is stored byte for byte without parsing, so a
    // test can supply a malformed feed; this must return before the body is read as JSON below.
    if (c.request.header("content-type").contains("xml")) {
      m_documents.setAppcastXml(c.request.body);
      return done();
    }
    const Json body = c.request.jsonObject();
    ConfigDocuments::AppcastItem item;
    item.version = controlText(body, "version");
    item.notesUrl = jsonText(body, "notes_url");
    item.downloadUrl = controlText(body, "url");
    item.length = intOr(body, "length", 0);
    m_documents.setAppcast(item);
    return done();
  });

  // There is no signed-in caller, so the body names the tenant. Without "branch_id" the event is
  // sent with no branch. This and the two routes below use m_realtime without a null test, so the
  // hub must exist before a request arrives.
  r.add("POST", QStringLiteral("/realtime/emit"), Access::Public, [this](const RouteContext &c) {
    const Json body = c.request.jsonObject();
    const int delivered =
        m_realtime->emitEvent(controlText(body, "tenant"), controlText(body, "type"),
                              jsonString(body, "branch_id"), body.value("data", Json::object()));
    return done({{"delivered", delivered}});
  });
  r.add("POST", QStringLiteral("/reviews"), Access::Public, [this](const RouteContext &c) {
    const Json body = c.request.jsonObject();
    GuestReviewInput input;
    input.branchId = controlText(body, "branch_id");
    input.productId = jsonString(body, "product_id");
    input.rating = intOr(body, "rating", 5);
    input.comment = jsonText(body, "comment");
    input.nickname = jsonText(body, "nickname");
    input.tableName = jsonText(body, "table_name");
    // addGuestReview() does the checking and returns no id when it refuses, so one message covers
    // the tenant, the branch and the rating. A missing rating counts as 5.
    const std::optional<QString> id = m_reviews.addGuestReview(controlText(body, "tenant"), input);
    if (!id) throw std::runtime_error("needs a known tenant and branch and a rating of 1 to 5");
    return done({{"id", id->toStdString()}});
  });
  // "user" goes to the hub as given; it is not looked up with findUser() as in end-sessions, so an
  // e-mail is not turned into an id here.
  r.add("POST", QStringLiteral("/realtime/close"), Access::Public, [this](const RouteContext &c) {
    const Json body = c.request.jsonObject();
    const int closed = m_realtime->closeUserSockets(
        controlText(body, "user"), intOr(body, "code", 1000), jsonText(body, "reason"));
    return done({{"closed", closed}});
  });
  // Takes no body and no user: it acts on the hub as a whole and answers with the count the hub
  // returns.
  r.add("POST", QStringLiteral("/realtime/drop"), Access::Public, [this](const RouteContext &) {
    return done({{"dropped", m_realtime->dropAll()}});
  });
}
