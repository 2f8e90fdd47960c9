/*
 * Keeps one process-wide list of the methods that clip events may call by name, and sends an event
 * to the components of an object. Registration only appends; dispatch scans the list for each live
 * component and counts the calls that were accepted.
 */
#include "engine/render/AnimationEvents.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rb {

namespace {
struct Entry {
    std::string method;
    std::type_index type;
    AnimationEventMethods::Call call;
};
std::vector<Entry>& Entries() {
    // Created on first use, so static registrations in other .cpp files work whatever order they
    // are initialised in.
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void AnimationEventMethods::Register(std::string method, std::type_index type, Call call) {
    Entries().push_back({std::move(method), type, std::move(call)});
}

bool AnimationEventMethods::IsRegistered(std::string_view method) {
    for (const Entry& e : Entries())
        if (e.method == method) return true;
    return false;
}

std::optional<int> AnimationEventMethods::ParseInt(std::string_view method, std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The text must be used up entirely: "50" passes, while "50x", an empty text and a number too
    // large for int are refused.
    if (error == std::errc() && stop == end) return value;
    Log().warn("clip event '{}' needs a whole number, not '{}': not called", method, text);
    return std::nullopt;
}

int AnimationEventMethods::Dispatch(GameObject& object, std::string_view method, std::string_view argument) {
    int calls = 0;
    // Index loop: a handler may add components to the object.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!c->IsAlive()) continue;
        // The registration of the component's own type wins over one of a base class, so a
        // method registered at both levels is called once.
        const Entry* exact = nullptr;
        for (const Entry& e : Entries())
            if (e.method == method && e.type == std::type_index(typeid(*c))) exact = &e;
        if (exact) {
            calls += exact->call(*c, argument) ? 1 : 0;
            continue;
        }
        // No entry names the exact type, so each call tries a cast to its registered class, and
        // the first that fits ends the search.
        for (const Entry& e : Entries())
            if (e.method == method && e.call(*c, argument)) {
                ++calls;
                break;
            }
    }
    return calls;
}

}  // namespace rb
