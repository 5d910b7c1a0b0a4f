#pragma once

#include "core/state/run_wide_services.h"

#include <QtGlobal>

#include <concepts>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class StateScope;

// How a scope makes a service of type T on first use. A service either takes the scope
// (to read the services it depends on) or nothing; specialise this for anything else.
template <class T>
struct ServiceFactory {
  static std::unique_ptr<T> create(StateScope &scope) {
    if constexpr (std::constructible_from<T, StateScope &>)
      return std::make_unique<T>(scope);
    else
      return std::make_unique<T>();
  }
};

// The state container: owns the client's single services for as long as it lives.
// Services are made on first read and destroyed in reverse order of creation, so a
// service may rely on everything it read while it was being made. There is no global
// instance: main makes one, and every test makes its own (two clients in one process
// simply have two scopes).
//
// A sign-in's scope is a child of the application scope: it reads the services of the
// whole run (`RunWide`) from its parent and makes everything else itself, so what one user
// loaded or chose dies with that sign-in.
class StateScope {
 public:
  StateScope() = default;
  // A sign-in's scope below `parent`, which outlives it.
  explicit StateScope(StateScope &parent) : m_parent(&parent) {}
  ~StateScope();
  StateScope(const StateScope &) = delete;
  StateScope &operator=(const StateScope &) = delete;

  // From now on this scope makes only the services of the whole run: it is the application
  // scope of sign-in scopes, and a sign-in's state made here would outlive its sign-in.
  void holdOnlyRunWide() { m_runWideOnly = true; }
  bool isSignInScope() const { return m_parent != nullptr; }

  template <class T>
  T &read() {
    if (m_parent && RunWide<T>::value) return m_parent->read<T>();
    const std::type_index key(typeid(T));
    if (auto it = m_services.find(key); it != m_services.end())
      return *static_cast<T *>(it->second);
    Q_ASSERT_X(!m_creating.contains(key), "StateScope::read", "cyclic service dependency");
    if (m_runWideOnly && !RunWide<T>::value && !InEveryScope<T>::value)
      refuseSignInState(typeid(T).name());
    m_creating.emplace(key, nullptr);
    std::unique_ptr<T> made = ServiceFactory<T>::create(*this);
    m_creating.erase(key);
    return adopt(std::move(made));
  }

  // Puts an instance in place before anything reads the service (tests, fakes).
  template <class T, class Impl = T>
  Impl & override(std::unique_ptr<Impl> instance) {
    static_assert(std::derived_from<Impl, T>);
    if (m_parent && RunWide<T>::value) return m_parent->override<T, Impl>(std::move(instance));
    Q_ASSERT_X(!m_services.contains(std::type_index(typeid(T))), "StateScope::override",
               "service already made");
    Impl &ref = *instance;
    std::unique_ptr<T> base(std::move(instance));
    adopt<T>(std::move(base));
    return ref;
  }

  template <class T>
  bool has() const {
    if (m_parent && RunWide<T>::value) return m_parent->has<T>();
    return m_services.contains(std::type_index(typeid(T)));
  }

 private:
  static void refuseSignInState(const char *typeName);

  struct Holder {
    explicit Holder(std::type_index k) : key(k) {}
    virtual ~Holder() = default;
    std::type_index key;
  };
  template <class T>
  struct TypedHolder final : Holder {
    explicit TypedHolder(std::unique_ptr<T> v) : Holder(typeid(T)), value(std::move(v)) {}
    std::unique_ptr<T> value;
  };

  template <class T>
  T &adopt(std::unique_ptr<T> instance) {
    T *raw = instance.get();
    m_order.push_back(std::make_unique<TypedHolder<T>>(std::move(instance)));
    m_services.emplace(std::type_index(typeid(T)), raw);
    return *raw;
  }

  std::unordered_map<std::type_index, void *> m_services;
  std::unordered_map<std::type_index, void *> m_creating;
  std::vector<std::unique_ptr<Holder>> m_order;
  StateScope *m_parent = nullptr;
  bool m_runWideOnly = false;
};
