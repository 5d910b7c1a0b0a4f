#pragma once

#include <functional>

// A route guard over one predicate: the navigation goes on only while it holds; a refusal
// is silent (nothing pushed, nothing shown in its place).
class PredicateGuard {
 public:
  explicit PredicateGuard(std::function<bool()> predicate) : m_predicate(std::move(predicate)) {}
  bool allows() const { return m_predicate && m_predicate(); }

 private:
  std::function<bool()> m_predicate;
};
