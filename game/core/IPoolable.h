#pragma once
// What a pooled component (a bullet, a hit effect) offers its pool: it keeps the callback that puts
// it back, so that it can return itself without knowing which pool or key it came from.
#include "engine/core/InplaceFunction.h"

namespace rb {

template <class T>
class IPoolable {
public:
    using ReturnAction = InplaceFunction<void(T&), 32>;

    virtual ~IPoolable() = default;
    virtual void SetReturnAction(ReturnAction returnAction) = 0;
    // Calls the stored return action with the object itself.
    virtual void ReturnToPool() = 0;
};

}  // namespace rb
