/*
 * Stores key and value pairs in a single list that is searched from the front, so lookups and
 * inserts slow down as it grows. Entries are added only through insert, which keeps each key
 * unique. The comparison relies on that.
 */
#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

// A map with text keys that keeps insertion order and compares regardless of that order.
template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<QString, V>;
  using const_iterator = typename QList<Entry>::const_iterator;

  // A key inserted again keeps its place and takes the new value.
  void insert(const QString &key, V value) {
    for (Entry &entry : m_entries) {
      if (entry.first == key) {
        entry.second = std::move(value);
        return;
      }
    }
    m_entries.append(Entry(key, std::move(value)));
  }

  // The pointer leads into the list, so do not keep it across an insert.
  const V *find(const QString &key) const {
    for (const Entry &entry : m_entries) {
      if (entry.first == key) return &entry.second;
    }
    return nullptr;
  }
  bool contains(const QString &key) const { return find(key) != nullptr; }
  // Returns a copy, unlike find.
  V value(const QString &key, const V &fallback = V()) const {
    const V *found = find(key);
    return found ? *found : fallback;
  }
  qsizetype size() const { return m_entries.size(); }
  bool isEmpty() const { return m_entries.isEmpty(); }
  const QList<Entry> &entries() const { return m_entries; }
  const_iterator begin() const { return m_entries.cbegin(); }
  const_iterator end() const { return m_entries.cend(); }

  friend bool operator==(const OrderedMap &a, const OrderedMap &b) {
    if (a.size() != b.size()) return false;
    // Checking one direction is enough: with equal sizes and unique keys, b cannot hold an extra
    // key.
    return std::all_of(a.begin(), a.end(), [&b](const Entry &entry) {
      const V *other = b.find(entry.first);
      return other && *other == entry.second;
    });
  }

 private:
  QList<Entry> m_entries;
};
