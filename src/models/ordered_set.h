#pragma once

#include <QList>

#include <algorithm>
#include <initializer_list>

// A set that keeps its members in insertion order and compares regardless of that order.
// The small sets of the model (permissions) make a list with linear lookup the fastest form.
template <class T>
class OrderedSet {
 public:
  using const_iterator = typename QList<T>::const_iterator;

  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> members) {
    for (const T &member : members) insert(member);
  }

  void insert(const T &member) {
    if (!contains(member)) m_members.append(member);
  }
  bool contains(const T &member) const { return m_members.contains(member); }
  qsizetype size() const { return m_members.size(); }
  bool isEmpty() const { return m_members.isEmpty(); }
  const QList<T> &values() const { return m_members; }
  const_iterator begin() const { return m_members.cbegin(); }
  const_iterator end() const { return m_members.cend(); }

  friend bool operator==(const OrderedSet &a, const OrderedSet &b) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&b](const T &member) { return b.contains(member); });
  }

 private:
  QList<T> m_members;
};
