#pragma once
// Pools of one component kind by key: bullets by BulletType, hit effects by ParticleType.
#include <cassert>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/core/ComponentPool.h"

namespace rb {

template <class TKey, class TComponent>
class ComponentPoolDictionary {
public:
    using Factory = typename ComponentPool<TComponent>::Factory;

    explicit ComponentPoolDictionary(int poolsCount) { _poolsByKey.reserve(static_cast<size_t>(std::max(poolsCount, 0))); }

    void Add(const TKey& key, Factory factory, int initPoolSize) {
        auto [it, added] = _poolsByKey.try_emplace(key, std::move(factory), initPoolSize);
        assert(added && "a pool key is added once");
        if (!added) Log().error("pool key {} added twice: the first pool is kept", KeyText(key));
    }

    // Null when `key` was never added (a configuration error, logged) or no instance can be made.
    TComponent* Take(const TKey& key) {
        ComponentPool<TComponent>* pool = PoolFor(key);
        return pool ? pool->Take() : nullptr;
    }

    void Return(const TKey& key, TComponent& component) {
        if (ComponentPool<TComponent>* pool = PoolFor(key)) pool->Push(component);
    }

    bool Contains(const TKey& key) const { return _poolsByKey.count(key) != 0; }

private:
    ComponentPool<TComponent>* PoolFor(const TKey& key) {
        auto it = _poolsByKey.find(key);
        if (it != _poolsByKey.end()) return &it->second;
        Log().error("no pool under key {}", KeyText(key));
        return nullptr;
    }
    static long long KeyText(const TKey& key) {
        if constexpr (std::is_enum_v<TKey> || std::is_integral_v<TKey>) return static_cast<long long>(key);
        else return -1;
    }

    // Nodes never move, so the return actions that point at a pool stay valid.
    std::unordered_map<TKey, ComponentPool<TComponent>> _poolsByKey;
};

}  // namespace rb
