#pragma once
// A seam is one of the game's waits or tells that a test, or a program that
// plays a level without a person, replaces: the victory picture's wait, the
// editor prompt's key reader, the listener told of every sound effect, the
// mute key the sound asks for.
//
// Every seam has the same shape: a small interface, the game's own behaviour
// as its default instance, and one global pointer to the instance in use.
// (The mute key's default is "never held"; the game's start-up puts the
// player's key in place, since the sound's floor reads no device.)
// ScopedSeam puts another instance in place for as long as it lives.
template <typename Interface> class ScopedSeam {
public:
    ScopedSeam(Interface*& slot, Interface& replacement) : slot(slot), saved(slot) { slot = &replacement; }
    ~ScopedSeam() { slot = saved; }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    Interface*& slot;
    Interface* saved;
};
