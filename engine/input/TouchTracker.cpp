/*
 * Keeps a list of contacts, oldest first, that Press, Move and Release change between frames and
 * that Emit turns into one touch each per call. A released contact stays in the list, holding its
 * slot and finger id, until Emit has reported its end. Because a contact gets a single phase per
 * frame, a second press of a released contact waits in pressedAgain.
 */
#include "engine/input/TouchTracker.h"

namespace rb {

TouchTracker::Contact* TouchTracker::Find(int64_t contact) {
    for (int i = 0; i < _count; ++i)
        if (_contacts[static_cast<size_t>(i)].id == contact) return &_contacts[static_cast<size_t>(i)];
    return nullptr;
}

const TouchTracker::Contact* TouchTracker::Find(int64_t contact) const {
    return const_cast<TouchTracker*>(this)->Find(contact);
}

// Gives the lowest id not in use: with 0 and 2 taken it is 1.
int TouchTracker::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (int i = 0; i < _count && !used; ++i) used = _contacts[static_cast<size_t>(i)].fingerId == id;
        if (!used) return id;
    }
}

void TouchTracker::Press(int64_t contact, Vector2 position) {
    if (Contact* c = Find(contact)) {
        if (!c->down) {
            c->pressedAgain = true;
            c->pressedAgainAt = position;
        } else {
            c->position = position;
        }
        return;
    }
    if (_count >= kMaxTouches) return;
    Contact& c = _contacts[static_cast<size_t>(_count)];
    c = Contact{};
    c.id = contact;
    // Taken before _count grows, or the search would also see this slot's own default id of 0.
    c.fingerId = FreeFingerId();
    c.position = position;
    c.reported = position;
    c.down = true;
    ++_count;
}

void TouchTracker::Move(int64_t contact, Vector2 position) {
    Contact* c = Find(contact);
    if (!c) return;
    if (c->down) c->position = position;
    else if (c->pressedAgain) c->pressedAgainAt = position;
}

void TouchTracker::Release(int64_t contact, Vector2 position) {
    Contact* c = Find(contact);
    if (!c) return;
    if (c->pressedAgain) {
        c->pressedAgain = false;  // the second press ended too: one release covers both
        return;
    }
    c->position = position;
    c->down = false;
}

void TouchTracker::CancelAll() {
    int kept = 0;
    for (int i = 0; i < _count; ++i) {
        Contact c = _contacts[static_cast<size_t>(i)];
        if (!c.reportedBegan) continue;  // never given out: nobody to tell
        // Emit tests this before the release, so a contact already let go but not yet reported
        // also ends as Cancelled.
        c.cancelled = true;
        c.pressedAgain = false;
        _contacts[static_cast<size_t>(kept++)] = c;
    }
    _count = kept;
}

bool TouchTracker::IsDown(int64_t contact) const {
    const Contact* c = Find(contact);
    // A cancelled contact keeps its down flag until Emit removes it, so both are tested.
    return c && c->down && !c->cancelled;
}

void TouchTracker::Emit(InputState& state) {
    int kept = 0;
    for (int i = 0; i < _count; ++i) {
        Contact c = _contacts[static_cast<size_t>(i)];
        Touch t;
        t.fingerId = c.fingerId;
        t.position = c.position;
        bool ends = false;
        // Tested first, so a contact pressed and released before this call gives Began now and
        // Ended on the next.
        if (!c.reportedBegan) {
            t.phase = TouchPhase::Began;
            c.reportedBegan = true;
        } else if (c.cancelled) {
            t.phase = TouchPhase::Cancelled;
            t.deltaPosition = c.position - c.reported;
            ends = true;
        } else if (!c.down) {
            t.phase = TouchPhase::Ended;
            t.deltaPosition = c.position - c.reported;
            ends = true;
        } else if (c.position != c.reported) {
            t.phase = TouchPhase::Moved;
            t.deltaPosition = c.position - c.reported;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        c.reported = c.position;
        state.AddTouch(t);

        if (ends && c.pressedAgain) {
            // The same finger (or button) went down again: a fresh touch from the next frame on.
            const Vector2 at = c.pressedAgainAt;
            // The finger id is kept and reportedBegan is false again, so this call gives Ended and
            // the next gives Began.
            c = Contact{c.id, c.fingerId, at, at, false, true, false, false, {}};
            ends = false;
        }
        // kept never passes i, so closing the gaps in place overwrites no unread contact and keeps
        // the order.
        if (!ends) _contacts[static_cast<size_t>(kept++)] = c;
    }
    _count = kept;
}

}  // namespace rb
