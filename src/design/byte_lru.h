#pragma once

#include <QHash>

#include <cstddef>
#include <list>
#include <utility>

// A cache of values held up to a number of bytes: a hit makes its entry the most recently
// used, and a new entry pushes out the least recently used ones until the rest fit. `Size`
// gives an entry's bytes. A value larger than the whole budget is handed back but not kept.
template <typename Key, typename Value, typename Size>
class ByteLru {
 public:
  explicit ByteLru(qsizetype budget, Size size = {}) : m_budget(budget), m_size(size) {}

  // The value kept under `key`, or null.
  const Value *find(const Key &key) {
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, *it);
    return &m_entries.front().second;
  }
  void insert(const Key &key, Value value) {
    remove(key);
    const qsizetype bytes = m_size(value);
    if (bytes > m_budget) return;
    while (!m_entries.empty() && m_bytes + bytes > m_budget) {
      m_bytes -= m_size(m_entries.back().second);
      m_index.remove(m_entries.back().first);
      m_entries.pop_back();
    }
    m_entries.emplace_front(key, std::move(value));
    m_index.insert(key, m_entries.begin());
    m_bytes += bytes;
  }
  qsizetype bytes() const { return m_bytes; }
  qsizetype budget() const { return m_budget; }
  int size() const { return static_cast<int>(m_entries.size()); }

 private:
  void remove(const Key &key) {
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) return;
    m_bytes -= m_size((*it)->second);
    m_entries.erase(*it);
    m_index.erase(it);
  }

  using Entries = std::list<std::pair<Key, Value>>;
  qsizetype m_budget;
  Size m_size;
  Entries m_entries;
  QHash<Key, typename Entries::iterator> m_index;
  qsizetype m_bytes = 0;
};
