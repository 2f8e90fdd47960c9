#pragma once
// Installs a backend behind a static front door (SavedStore, Haptics, Analytics, Advertising) for
// as long as it lives, then puts back whatever was installed before: tests swap in recording
// backends without leaking them into the next test.
namespace rb {

template <class FrontDoor>
class ScopedInstall {
public:
    using Backend = typename FrontDoor::Backend;

    explicit ScopedInstall(Backend& backend) : _previous(FrontDoor::Install(&backend)) {}
    ~ScopedInstall() { FrontDoor::Install(_previous); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    Backend* _previous;
};

}  // namespace rb
