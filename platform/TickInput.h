#pragma once
// What the player asks of the running level in one logic tick. The level
// loop samples it once a tick, from the keyboard and the gamepad or from a
// replay, and hands it down: the world never reads a key itself, so a tick is
// a function of the world and this value.
#include "platform/Controls.h"

// The hero's actions take one bit each, in the order of their Action (left,
// right, up, down, jump, strike, gravity, look): the same bits as a replay's
// keys L R U D J Z C S.
constexpr unsigned actionBit(Action action) { return 1u << action; }

// Two more bits the editor build reads along with the hero's actions.
// F12: edit mode on or off.
const unsigned INPUT_EDIT_TOGGLE = 1u << 8;
// S, O, R or T: joined to Control, one of the editor's commands (save, open,
// width, height); while one is held, Control does not reverse gravity.
const unsigned INPUT_EDITOR_COMMAND = 1u << 9;

struct TickInput {
    unsigned bits = 0;

    bool held(Action action) const { return (bits & actionBit(action)) != 0; }
    bool editToggle() const { return (bits & INPUT_EDIT_TOGGLE) != 0; }
    bool editorCommand() const { return (bits & INPUT_EDITOR_COMMAND) != 0; }
};
