#pragma once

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
class StateScope {
 public:
  StateScope() = default;
  ~StateScope();
  StateScope(const StateScope &) = delete;
  StateScope &operator=(const StateScope &) = delete;

  template <class T>
  T &read() {
    const std::type_index key(typeid(T));
    if (auto it = m_services.find(key); it != m_services.end())
      return *static_cast<T *>(it->second);
    Q_ASSERT_X(!m_creating.contains(key), "StateScope::read", "cyclic service dependency");
    m_creating.emplace(key, nullptr);
    std::unique_ptr<T> made = ServiceFactory<T>::create(*this);
    m_creating.erase(key);
    return adopt(std::move(made));
  }

  // Puts an instance in place before anything reads the service (tests, fakes).
  template <class T, class Impl = T>
  Impl &override(std::unique_ptr<Impl> instance) {
    static_assert(std::derived_from<Impl, T>);
    Q_ASSERT_X(!m_services.contains(std::type_index(typeid(T))), "StateScope::override",
               "service already made");
    Impl &ref = *instance;
    std::unique_ptr<T> base(std::move(instance));
    adopt<T>(std::move(base));
    return ref;
  }

  template <class T>
  bool has() const {
    return m_services.contains(std::type_index(typeid(T)));
  }

 private:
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
};
