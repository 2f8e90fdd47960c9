#pragma once
// A non-owning reference to a scene object (or an interface a component implements) that reads as
// null once its target is destroyed. Game code keeps Ref<T>, never raw pointers to scene objects.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace rb {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        if (U* p = other.Get()) Reset(static_cast<T*>(p));
    }

    void Reset(T* target = nullptr) {
        if (!target) {
            _life.reset();
            _ptr = nullptr;
            return;
        }
        const Object* object = AsObject(target);
        assert(object && "Ref<T> can only point at scene objects");
        _life = object ? object->Life() : nullptr;
        _ptr = object ? target : nullptr;
    }

    T* Get() const { return (_life && _life->object) ? _ptr : nullptr; }
    T* operator->() const {
        assert(Get() && "dereferencing a null or destroyed Ref");
        return Get();
    }
    T& operator*() const {
        assert(Get() && "dereferencing a null or destroyed Ref");
        return *Get();
    }
    explicit operator bool() const { return Get() != nullptr; }

    // The object behind the reference (a component or game object), for reflection and remapping.
    Object* GetObject() const { return (_life && _life->object) ? _life->object : nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    static const Object* AsObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(p);
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }

    std::shared_ptr<detail::ObjectLife> _life;
    T* _ptr = nullptr;
};

}  // namespace rb
