#pragma once
// Multicast events. A handler is a bound member function (object, method) or a callable with a key;
// handlers compare by that identity, so a component removes exactly what it added, also from inside
// a handler. A raise calls the handlers as they were when it began, in the order they were added;
// handlers added while any raise runs join once the outermost raise is over. Each handler is called
// where it is stored (never copied), so a callable keeps its own state from one raise to the next.
//
// Subscriptions of scene objects end by themselves: a handler added for a component or game object
// (`OnX.Add(this, &T::Method)`, or a callable keyed by `this`) holds that object's life record and
// is dropped once the object is destroyed, also in the middle of a raise that has not reached it
// yet. So a static event (one that outlives a scene) never calls into a destroyed scene, and a
// forgotten `Remove` is a leak of one entry, never a call into freed memory. `Remove` still ends a
// subscription early, exactly as before. Handlers keyed by anything else live until removed.
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Object.h"

namespace rb {

template <class... Args>
class Event {
public:
    using Callback = InplaceFunction<void(Args...), 48>;

    Event() = default;
    Event(const Event&) = delete;  // handlers belong to the object that owns the event
    Event& operator=(const Event&) = delete;

    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    void Add(C* object, M method) {
        assert(object);
        AddHandler(MakeKey(object, method), [object, method](Args... args) { (object->*method)(args...); },
                   LifeOf(object));
    }

    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    void Remove(C* object, M method) {
        RemoveHandler(MakeKey(object, method));
    }

    // A callable identified by a scene object, usually the subscriber itself: it ends with the object.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    void Add(const Object* owner, F&& callable) {
        assert(owner);
        AddHandler(Key{owner, {}}, Callback(std::forward<F>(callable)), owner->Life());
    }
    void Remove(const Object* owner) { RemoveHandler(Key{owner, {}}); }

    // A callable identified by `key` (an address that is not a scene object): it lives until removed.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    void Add(const void* key, F&& callable) {
        AddHandler(Key{key, {}}, Callback(std::forward<F>(callable)), nullptr);
    }
    void Remove(const void* key) { RemoveHandler(Key{key, {}}); }

    void Raise(Args... args) {
        if (_handlers.empty()) return;
        const uint64_t serial = ++_serial;
        const size_t count = _handlers.size();
        ++_raiseDepth;
        for (size_t i = 0; i < count; ++i) {
            Handler& h = _handlers[i];
            if (h.removed && h.removedAt < serial) continue;  // removed before this raise began
            if (h.IsOwnerGone()) {  // destroyed, perhaps by an earlier handler of this raise
                MarkRemoved(h);
                continue;
            }
            h.call(args...);  // the list stays put while any raise runs: additions wait in _added
        }
        if (--_raiseDepth == 0) {
            if (!_added.empty()) JoinAdded();
            if (_hasRemoved) Compact();
        }
    }

    bool HasHandlers() const { return HandlerCount() > 0; }
    int HandlerCount() const {
        int n = static_cast<int>(_added.size());
        for (const Handler& h : _added) n -= h.IsOwnerGone() ? 1 : 0;
        for (const Handler& h : _handlers) n += (h.removed || h.IsOwnerGone()) ? 0 : 1;
        return n;
    }
    void Clear() {
        for (Handler& h : _handlers) MarkRemoved(h);
        _added.clear();
        if (_raiseDepth == 0) Compact();
    }

private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 16> method{};
        bool operator==(const Key&) const = default;
    };
    struct Handler {
        Key key;
        Callback call;
        std::shared_ptr<detail::ObjectLife> owner;  // set for subscriptions of scene objects
        uint64_t removedAt = 0;  // the raise serial current at removal: raises begun later skip it
        bool removed = false;

        bool IsOwnerGone() const { return owner && !owner->object; }
    };

    // The subscriber's life record when it is a scene object (also through an interface it implements).
    template <class C>
    static std::shared_ptr<detail::ObjectLife> LifeOf(C* object) {
        if constexpr (std::is_base_of_v<Object, C>) {
            return static_cast<const Object*>(object)->Life();
        } else if constexpr (std::is_polymorphic_v<C>) {
            const auto* asObject = dynamic_cast<const Object*>(object);
            return asObject ? asObject->Life() : nullptr;
        } else {
            return nullptr;
        }
    }

    template <class C, class M>
    static Key MakeKey(C* object, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer too large for an event key");
        Key k{static_cast<const void*>(object), {}};
        std::memcpy(k.method.data(), &method, sizeof(M));
        return k;
    }

    void AddHandler(const Key& key, Callback call, std::shared_ptr<detail::ObjectLife> owner) {
        if (_raiseDepth == 0) DropGone();  // a static event sheds the old scene's subscribers here
        std::vector<Handler>& list = _raiseDepth > 0 ? _added : _handlers;
        if (list.capacity() == 0) list.reserve(8);
        list.push_back(Handler{key, std::move(call), std::move(owner), 0, false});
    }

    void DropGone() {
        for (Handler& h : _handlers)
            if (h.IsOwnerGone()) MarkRemoved(h);
        if (_hasRemoved) Compact();
    }

    void JoinAdded() {
        for (Handler& h : _added)
            if (!h.IsOwnerGone()) _handlers.push_back(std::move(h));
        _added.clear();
    }

    void RemoveHandler(const Key& key) {
        // The newest first: what was added during a raise is newer than the whole list.
        // A destroyed subscriber's entry never matches: a new object may live at its old address.
        for (size_t i = _added.size(); i-- > 0;) {
            if (_added[i].key == key && !_added[i].IsOwnerGone()) {
                _added.erase(_added.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
        for (size_t i = _handlers.size(); i-- > 0;) {
            if (!_handlers[i].removed && !_handlers[i].IsOwnerGone() && _handlers[i].key == key) {
                MarkRemoved(_handlers[i]);
                if (_raiseDepth == 0) Compact();
                return;
            }
        }
    }

    void MarkRemoved(Handler& h) {
        if (h.removed) return;
        h.removed = true;
        h.removedAt = _serial;  // raises that began before now still call it
        _hasRemoved = true;
    }

    void Compact() {
        size_t out = 0;
        for (size_t i = 0; i < _handlers.size(); ++i)
            if (!_handlers[i].removed) {
                if (out != i) _handlers[out] = std::move(_handlers[i]);
                ++out;
            }
        _handlers.resize(out);
        _hasRemoved = false;
    }

    std::vector<Handler> _handlers;
    std::vector<Handler> _added;  // added while a raise runs; joins _handlers when the last one ends
    uint64_t _serial = 0;
    int _raiseDepth = 0;
    bool _hasRemoved = false;
};

}  // namespace rb
