#pragma once
// One behaviour of an actor (firing, reloading, driving to a fight position): a plain object the
// actor's StateMachine enters, ticks while current, and leaves.
namespace rb {

class IState {
public:
    virtual ~IState() = default;

    // Once per machine Tick while this state is current, after any transition of that tick.
    virtual void Tick() = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
};

}  // namespace rb
