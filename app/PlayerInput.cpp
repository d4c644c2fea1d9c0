/*
 * Samples the held keys into the bits of one logic tick and supplies the object behind the mute
 * key.
 */
#include "app/PlayerInput.h"

#include <allegro.h>

#include "platform/Controls.h"
#include "platform/Display.h"

namespace {

// An action left out of this list never reaches the tick's input, even when its key is held.
const Action HERO_ACTIONS[] = {ACTION_LEFT, ACTION_RIGHT, ACTION_UP,      ACTION_DOWN,
                               ACTION_JUMP, ACTION_STRIKE, ACTION_GRAVITY, ACTION_LOOK};

// The letters the level editor reads together with Control: save, open, and
// the width and height prompts.
bool editorCommandKeyHeld() { return key[KEY_S] || key[KEY_O] || key[KEY_R] || key[KEY_T]; }

class KeyboardMuteKey : public MuteKey {
public:
    bool held() override { return actionHeld(ACTION_MUTE); }
    void answerScreenKeys() override { display.followModeKey(); }
};
KeyboardMuteKey keyboardMuteKey;

} // namespace

MuteKey& playerMuteKey = keyboardMuteKey;

TickInput sampleTickInput()
{
    TickInput input;
    // The bits are combined with no choice between them: Left and Right held together are both
    // passed on.
    for (Action action : HERO_ACTIONS)
        if (actionHeld(action))
            input.bits |= actionBit(action);
    if (key[KEY_F12])
        input.bits |= INPUT_EDIT_TOGGLE;
    if (editorCommandKeyHeld())
        input.bits |= INPUT_EDITOR_COMMAND;
    return input;
}
