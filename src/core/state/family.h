#pragma once

#include <functional>
#include <map>
#include <memory>

// A family of state holders keyed by an argument (a branch id, a table id).
// Kept families hold every entry for the life of their scope; disposable ones hand out
// shared handles and an entry dies with the last handle (the last watching screen).
enum class FamilyLifetime { Kept, DisposedWhenUnwatched };

template <class Key, class Entry>
class Family {
 public:
  using Factory = std::function<std::unique_ptr<Entry>(const Key &)>;

  Family(FamilyLifetime lifetime, Factory factory)
      : m_lifetime(lifetime), m_factory(std::move(factory)) {}

  std::shared_ptr<Entry> get(const Key &key) {
    if (m_lifetime == FamilyLifetime::Kept) {
      auto &slot = m_kept[key];
      if (!slot) slot = std::shared_ptr<Entry>(m_factory(key));
      return slot;
    }
    if (auto alive = m_live[key].lock()) return alive;
    std::shared_ptr<Entry> made(m_factory(key));
    m_live[key] = made;
    return made;
  }

  // The entry if one exists now, without making one.
  std::shared_ptr<Entry> find(const Key &key) const {
    if (m_lifetime == FamilyLifetime::Kept) {
      auto it = m_kept.find(key);
      return it == m_kept.end() ? nullptr : it->second;
    }
    auto it = m_live.find(key);
    return it == m_live.end() ? nullptr : it->second.lock();
  }

  template <class Fn>
  void forEach(Fn fn) const {
    for (const auto &[key, entry] : m_kept) fn(key, *entry);
    for (const auto &[key, weak] : m_live)
      if (auto entry = weak.lock()) fn(key, *entry);
  }

 private:
  FamilyLifetime m_lifetime;
  Factory m_factory;
  std::map<Key, std::shared_ptr<Entry>> m_kept;
  std::map<Key, std::weak_ptr<Entry>> m_live;
};
