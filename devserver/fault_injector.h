#pragma once

#include "http_exchange.h"

#include <chrono>
#include <optional>
#include <vector>

// Planned misbehaviour of the server, matched by method and path pattern (see path_pattern.h).
// A negative `times` means until cleared.
class FaultInjector {
 public:
  // What to do with one request, decided when it arrives.
  struct Plan {
    std::optional<HttpReply> failure;  // answer this instead of running the request
    std::chrono::milliseconds delay{0};
    bool dropAfterCommit = false;  // run the request, then close the socket without answering
    std::optional<HttpReply> afterCommit;  // run the request, then answer this instead
    // Run the request, send its answer's head and this much of its body, then cut it off.
    std::optional<qsizetype> cutAfterBytes;
    std::chrono::milliseconds cutHold{0};  // how long the cut answer stalls before the cut
  };

  // Answers the next `times` matching requests with status and error code, running nothing.
  void failNext(const QByteArray &method, const QString &pathPattern, int status,
                const QString &code, int times = 1, const QString &message = {},
                const Json &details = Json::object());
  // Answers the next `times` matching requests with `body` (a server gone wrong), running
  // nothing.
  void answerNext(const QByteArray &method, const QString &pathPattern, const Json &body,
                  int times = 1);
  // Answers the next `times` matching requests with 200 and these bytes as they stand (a body
  // that is not JSON, or not what the path promises), running nothing.
  void answerRawNext(const QByteArray &method, const QString &pathPattern, const QByteArray &body,
                     int times = 1);
  // Holds the answers of matching requests for `delay` before running them.
  void delay(const QByteArray &method, const QString &pathPattern, std::chrono::milliseconds delay,
             int times = -1);
  // Holds every `every`-th matching request (the n-th, the 2n-th...) for `delay`, until cleared.
  void delayEvery(const QByteArray &method, const QString &pathPattern, int every,
                  std::chrono::milliseconds delay);
  // Runs the next `times` matching requests, then drops their connection unanswered.
  void dropAfterCommit(const QByteArray &method, const QString &pathPattern, int times = 1);
  // Runs the next `times` matching requests, then answers `reply` in place of their answer (a
  // gateway's 502 or a garbled body after the work was done).
  void answerAfterCommit(const QByteArray &method, const QString &pathPattern,
                         const HttpReply &reply, int times = 1);
  // Runs the next `times` matching requests, sends their answer's head (with its whole length)
  // and its first `bytes`, stalls for `hold`, then closes the connection.
  void cutAnswer(const QByteArray &method, const QString &pathPattern, qsizetype bytes,
                 std::chrono::milliseconds hold, int times = 1);
  void clear() { m_rules.clear(); }

  Plan planFor(const QByteArray &method, const QString &apiPath);

 private:
  enum class Kind { Fail, Delay, Drop, AfterCommit, Cut };
  struct Rule {
    Kind kind = Kind::Fail;
    QByteArray method;
    QString pathPattern;
    int times = 0;
    HttpReply failure;
    std::chrono::milliseconds delay{0};
    int every = 1;  // only each every-th match takes the rule
    int seen = 0;
    qsizetype bytes = 0;  // what a cut answer sends of its body
  };
  bool take(Kind kind, const QByteArray &method, const QString &apiPath, Rule *out);

  std::vector<Rule> m_rules;
};
