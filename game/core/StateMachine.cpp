#include "game/core/StateMachine.h"

#include <typeinfo>

namespace rb {

const std::vector<StateMachine::Transition> StateMachine::EmptyTransitions{};

// Before the first SetState there is no state class to look up; an empty list leaves only the
// any-transitions to evaluate.
StateMachine::StateMachine() : _currentTransitions(&EmptyTransitions) {}

void StateMachine::AddTransition(IState& from, IState& to, Predicate condition) {
    _transitions[std::type_index(typeid(from))].emplace_back(to, std::move(condition));
}

void StateMachine::AddAnyTransition(IState& to, Predicate condition) {
    _anyTransitions.emplace_back(to, std::move(condition));
}

void StateMachine::SetState(IState& state) {
    // An any-transition whose condition stays true (dying at zero hit points) names the current
    // state every frame; it must not re-enter it.
    if (&state == _currentState) return;
    if (_currentState) _currentState->OnExit();
    _currentState = &state;
    auto found = _transitions.find(std::type_index(typeid(state)));
    _currentTransitions = found != _transitions.end() ? &found->second : &EmptyTransitions;
    state.OnEnter();
}

void StateMachine::Tick() {
    if (const Transition* transition = GetTransition()) SetState(*transition->To);
    if (_currentState) _currentState->Tick();
}

const StateMachine::Transition* StateMachine::GetTransition() const {
    for (const Transition& t : *_currentTransitions)
        if (t.Condition()) return &t;
    for (const Transition& t : _anyTransitions)
        if (t.Condition()) return &t;
    return nullptr;
}

}  // namespace rb
