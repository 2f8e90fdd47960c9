#pragma once
// How a clip event reaches game code: a component type lists, once, which of its methods an event
// may call by name, from its own .cpp:
//     static const AnimationEventMethod<PlayerHands> kOnClipEnd{"AnimationCompleteHandler",
//                                                               &PlayerHands::AnimationCompleteHandler};
// When a clip passes an event, every component on the animated object that registered that name
// (itself or through a base class) gets the call with the event's text argument.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace rb {

class Component;
class GameObject;

class AnimationEventMethods {
public:
    // Calls `component`'s method if its type registered it; false when it did not.
    using Call = std::function<bool(Component& component, std::string_view argument)>;

    static void Register(std::string method, std::type_index type, Call call);
    // Calls the method on every component of `object` that has it; returns how many were called.
    static int Dispatch(GameObject& object, std::string_view method, std::string_view argument);
    static bool IsRegistered(std::string_view method);
    // The whole number in an event's text, or nothing (with a warning naming the method).
    static std::optional<int> ParseInt(std::string_view method, std::string_view text);
};

template <class T>
struct AnimationEventMethod {
    AnimationEventMethod(std::string method, void (T::*handler)(std::string_view)) {
        AnimationEventMethods::Register(std::move(method), typeid(T), [handler](Component& c, std::string_view arg) {
            auto* target = dynamic_cast<T*>(&c);
            if (target) (target->*handler)(arg);
            return target != nullptr;
        });
    }
    // A whole-number argument, written as the event's text ("50"); text that is not a whole
    // number is reported and the method is not called.
    AnimationEventMethod(std::string method, void (T::*handler)(int)) {
        AnimationEventMethods::Register(method, typeid(T), [handler, method](Component& c, std::string_view arg) {
            auto* target = dynamic_cast<T*>(&c);
            if (!target) return false;
            if (const std::optional<int> value = AnimationEventMethods::ParseInt(method, arg)) (target->*handler)(*value);
            return true;
        });
    }
    AnimationEventMethod(std::string method, void (T::*handler)()) {
        AnimationEventMethods::Register(std::move(method), typeid(T), [handler](Component& c, std::string_view) {
            auto* target = dynamic_cast<T*>(&c);
            if (target) (target->*handler)();
            return target != nullptr;
        });
    }
};

}  // namespace rb
