/*
 * Keeps a callable by value in a fixed aligned buffer and reaches it through a table of three
 * function pointers, one table per stored type. A null table pointer means empty. Construction,
 * copying and Clear keep that pointer matched to what the buffer holds, so the destructor knows
 * whether there is a callable to destroy.
 */
#pragma once
// A callable stored inside the object (no heap), for events, delayed calls and timed waits that
// must not allocate in the frame. Callables larger than Capacity fail to compile.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace rb {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InplaceFunction> && std::is_invocable_r_v<R, F&, Args...>)
    InplaceFunction(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "callable too large for InplaceFunction: capture less");
        static_assert(alignof(Fn) <= alignof(std::max_align_t));
        new (&_storage) Fn(std::forward<F>(f));
        _ops = &OpsFor<Fn>;
    }

    InplaceFunction(const InplaceFunction& o) {
        if (o._ops) {
            o._ops->copy(&_storage, &o._storage);
            _ops = o._ops;
        }
    }
    InplaceFunction& operator=(const InplaceFunction& o) {
        if (this != &o) {
            // Clear nulls _ops before the new copy is made, so a copy constructor that throws
            // leaves this empty instead of pointing at a destroyed callable.
            Clear();
            if (o._ops) {
                o._ops->copy(&_storage, &o._storage);
                _ops = o._ops;
            }
        }
        return *this;
    }
    // A move is a copy: the source keeps its callable, and the stored type must be copyable. Since
    // this is noexcept, a copy that throws ends the program.
    InplaceFunction(InplaceFunction&& o) noexcept : InplaceFunction(static_cast<const InplaceFunction&>(o)) {}
    InplaceFunction& operator=(InplaceFunction&& o) noexcept { return *this = static_cast<const InplaceFunction&>(o); }
    ~InplaceFunction() { Clear(); }

    void Clear() {
        if (_ops) _ops->destroy(&_storage);
        _ops = nullptr;
    }

    explicit operator bool() const { return _ops != nullptr; }
    // Calling an empty function goes through a null _ops, so test it first. The const_cast lets a
    // mutable callable change its own state through a const wrapper.
    R operator()(Args... args) const { return _ops->call(const_cast<Storage*>(&_storage), std::forward<Args>(args)...); }

private:
    using Storage = std::aligned_storage_t<Capacity, alignof(std::max_align_t)>;
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*destroy)(void*);
    };
    template <class Fn>
    static constexpr Ops OpsFor{
        [](void* p, Args&&... a) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); },
        [](void* dst, const void* src) { new (dst) Fn(*static_cast<const Fn*>(src)); },
        [](void* p) { static_cast<Fn*>(p)->~Fn(); },
    };

    Storage _storage;
    const Ops* _ops = nullptr;
};

}  // namespace rb
