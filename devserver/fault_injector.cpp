/*
 * Keeps an ordered list of rules and turns it into a plan for each request. The public methods
 * append a rule, and planFor asks take for the first rule of each kind that fits the method and
 * path. Taking a rule spends one of its uses, so calling planFor changes the state and belongs
 * once to each request. A delay can join one other fault, while the remaining kinds exclude each
 * other.
 */
#include "fault_injector.h"

#include "path_pattern.h"

#include <algorithm>

void FaultInjector::failNext(const QByteArray &method, const QString &pathPattern, int status,
                             const QString &code, int times, const QString &message,
                             const Json &details) {
  // The reply is built here once, so each request that takes the rule gets the same answer.
  m_rules.push_back({Kind::Fail,
                     method,
                     pathPattern,
                     times,
                     HttpReply::error(status, code, message, details),
                     {}});
}

void FaultInjector::answerNext(const QByteArray &method, const QString &pathPattern,
                               const Json &body, int times) {
  // Shares the Fail kind, so these replies and the failNext errors are used up in the order they
  // were added.
  m_rules.push_back({Kind::Fail, method, pathPattern, times, HttpReply::json(body), {}});
}

void FaultInjector::answerRawNext(const QByteArray &method, const QString &pathPattern,
                                  const QByteArray &body, int times) {
  m_rules.push_back(
      {Kind::Fail, method, pathPattern, times, HttpReply::raw(200, "application/json", body), {}});
}

void FaultInjector::delay(const QByteArray &method, const QString &pathPattern,
                          std::chrono::milliseconds delay, int times) {
  m_rules.push_back({Kind::Delay, method, pathPattern, times, {}, delay});
}

void FaultInjector::delayEvery(const QByteArray &method, const QString &pathPattern, int every,
                               std::chrono::milliseconds delay) {
  Rule rule{Kind::Delay, method, pathPattern, -1, {}, delay};
  // At least 1, because take divides by this number. With 3, the matches 3, 6 and 9 are held.
  rule.every = std::max(every, 1);
  m_rules.push_back(rule);
}

void FaultInjector::dropAfterCommit(const QByteArray &method, const QString &pathPattern,
                                    int times) {
  m_rules.push_back({Kind::Drop, method, pathPattern, times, {}, {}});
}

void FaultInjector::answerAfterCommit(const QByteArray &method, const QString &pathPattern,
                                      const HttpReply &reply, int times) {
  m_rules.push_back({Kind::AfterCommit, method, pathPattern, times, reply, {}});
}

void FaultInjector::cutAnswer(const QByteArray &method, const QString &pathPattern, qsizetype bytes,
                              std::chrono::milliseconds hold, int times) {
  // The stall travels in the rule's delay field; planFor hands it out as cutHold.
  Rule rule{Kind::Cut, method, pathPattern, times, {}, hold};
  rule.bytes = std::max(bytes, qsizetype(0));
  m_rules.push_back(rule);
}

bool FaultInjector::take(Kind kind, const QByteArray &method, const QString &apiPath, Rule *out) {
  for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
    // A rule added with zero times never applies and stays in the list until clear().
    if (it->kind != kind || it->times == 0) continue;
    if (!methodMatches(it->method, method) || !pathMatches(it->pathPattern, apiPath)) continue;
    // Counts each match that reaches this rule, even one it lets pass; the search then goes on to
    // later rules.
    if (++it->seen % it->every != 0) continue;
    *out = *it;
    // A negative count is never lowered, so such a rule stays. Erasing invalidates the iterator,
    // hence the copy before it and the return right after.
    if (it->times > 0 && --it->times == 0) m_rules.erase(it);
    return true;
  }
  return false;
}

FaultInjector::Plan FaultInjector::planFor(const QByteArray &method, const QString &apiPath) {
  Plan plan;
  Rule rule;
  if (take(Kind::Delay, method, apiPath, &rule)) plan.delay = rule.delay;
  // The order sets the precedence, and a rule that loses keeps its uses: with a failure and a drop
  // both planned once, the first request fails and the second is dropped.
  if (take(Kind::Fail, method, apiPath, &rule)) {
    plan.failure = rule.failure;
  } else if (take(Kind::Drop, method, apiPath, &rule)) {
    plan.dropAfterCommit = true;
  } else if (take(Kind::AfterCommit, method, apiPath, &rule)) {
    plan.afterCommit = rule.failure;
  } else if (take(Kind::Cut, method, apiPath, &rule)) {
    plan.cutAfterBytes = rule.bytes;
    plan.cutHold = rule.delay;
  }
  return plan;
}
