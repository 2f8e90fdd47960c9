#pragma once
// A last-in-first-out stack of idle, inactive instances of one pooled component. It grows to the
// peak demand and never shrinks, so that bullets and hit effects are reused instead of created and
// destroyed during play.
#include <algorithm>
#include <cassert>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/core/IPoolable.h"

namespace rb {

template <class TComponent>
class ComponentPool {
    static_assert(std::is_base_of_v<Component, TComponent>);
    static_assert(std::is_base_of_v<IPoolable<TComponent>, TComponent>);

public:
    // Makes one new instance; null when it cannot (its template is gone).
    using Factory = std::function<TComponent*()>;

    ComponentPool(Factory factory, int size) : _factoryMethod(std::move(factory)) {
        _components.reserve(static_cast<size_t>(std::max(size, 0)));
        for (int i = 0; i < size; ++i) {
            if (TComponent* created = Create()) Push(*created);
        }
    }
    // Instances hold a return action that points at this pool.
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    void Push(TComponent& component) {
        assert(std::find(_components.begin(), _components.end(), Ref<TComponent>(component)) == _components.end() &&
               "an instance returned to its pool twice would be handed out twice");
        component.gameObject().SetActive(false);
        _components.emplace_back(component);
    }

    // The most recently returned instance, activated; a brand-new one (in the state its factory
    // made it) when none is idle. Null only when the factory cannot make one.
    TComponent* Take() {
        // Idle instances destroyed by someone else (their parent torn down) are dropped, not reused.
        while (!_components.empty()) {
            Ref<TComponent> top = std::move(_components.back());
            _components.pop_back();
            if (TComponent* component = top.Get()) {
                component->gameObject().SetActive(true);
                return component;
            }
        }
        return Create();
    }

    int idleCount() const { return static_cast<int>(_components.size()); }

private:
    TComponent* Create() {
        TComponent* created = _factoryMethod ? _factoryMethod() : nullptr;
        if (created) created->SetReturnAction([this](TComponent& c) { Push(c); });
        return created;
    }

    Factory _factoryMethod;
    std::vector<Ref<TComponent>> _components;
};

// A factory that copies `original` (a component inside a template tree) under `parent`.
template <class TComponent>
typename ComponentPool<TComponent>::Factory InstantiateFactory(const TComponent& original, Transform* parent) {
    return [original = Ref<const TComponent>(original), parent = Ref<Transform>(parent)]() -> TComponent* {
        const TComponent* source = original.Get();
        if (!source) return nullptr;
        return &source->scene().Instantiate(*source, parent.Get());
    };
}

}  // namespace rb
