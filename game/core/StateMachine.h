#pragma once
// The small finite state machine every actor runs on: states are IState objects, transitions are
// argument-less conditions over the owner's fields. A state's own transitions win over the
// any-state ones, the first true condition in insertion order wins, and at most one transition is
// taken per Tick.
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "game/core/IState.h"

namespace rb {

class StateMachine {
public:
    // Heap-free, so a machine's predicates live inside its transition lists.
    using Predicate = InplaceFunction<bool(), 48>;

    // Immutable once built: the owner wires all transitions when it starts.
    struct Transition {
        Transition(IState& to, Predicate condition) : Condition(std::move(condition)), To(&to) {}

        const Predicate Condition;
        IState* const To;
    };

    // Stands in for the transitions of every state class that has none, so that entering such a
    // state needs no list of its own.
    static const std::vector<Transition> EmptyTransitions;

    StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Keyed by the runtime class of `from`: states of one class share their outgoing transitions.
    void AddTransition(IState& from, IState& to, Predicate condition);
    void AddAnyTransition(IState& to, Predicate condition);
    void SetState(IState& state);
    void Tick();

    IState* currentState() const { return _currentState; }

private:
    const Transition* GetTransition() const;

    IState* _currentState = nullptr;
    // Node-based, so a list found here stays put while other classes' lists are added.
    std::unordered_map<std::type_index, std::vector<Transition>> _transitions;
    const std::vector<Transition>* _currentTransitions;
    std::vector<Transition> _anyTransitions;
};

}  // namespace rb
