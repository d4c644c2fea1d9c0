#include "actors/Player.h"

#include <allegro.h>

#include <cmath>

#include "actors/Projectile.h"
#include "audio/sound.h"
#include "gfx/ImagePool.h"
#include "gfx/SpriteDrawing.h"
#include "level/Map.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"

bool commaHeldDown = false;

namespace {

const float RUN_ACCELERATION = 4.0f;
const float RUN_SPEED_LIMIT = 15.0f;
const float BRAKE_FACTOR = 0.6f;
const float BRAKE_STOP_BELOW = 1.0f;
const float TAKE_OFF_SPEED = 26.0f;
// Jump counter values: on the ground, and once the held-jump boost is over.
const int JUMP_ON_GROUND = 0;
const int JUMP_BOOST_OVER = 5;

// Combat: the window after a strike for the next press, and the air shot.
const int COMBO_WINDOW_HSECS = 10;
const int SHOT_GROOVE_COST = 5;
const int SHOT_GROOVE_NEEDED_ABOVE = 5;
const float SHOT_SPEED = 15.0f;

const int RUN_FRAME_HSECS = 10;
const int RUN_CYCLE_HSECS = 60;

bool strikeInProgress(int state)
{
    return state == STATE_ATTACK1 || state == STATE_ATTACK2 || state == STATE_ATTACK3;
}

// Frame `f` of an animation "<base>0" .. "<base><frames - 1>"; any frame
// number beyond the strip holds its last picture.
std::string strikeFrame(const char* base, int f, int frames)
{
    if (f < 0 || f >= frames)
        f = frames - 1;
    return base + std::to_string(f);
}

// Length of one frame of a strike lasting `phaseTime` split into `frames`.
int frameLength(int phaseTime, int frames)
{
    const int length = phaseTime / frames;
    return length > 0 ? length : 1;
}

} // namespace

Player::Player()
{
    health = 100.0f;
    groove = 100;
    x = static_cast<float>(PLAYER_XSTART);
    y = static_cast<float>(PLAYER_YSTART);
    facingRight = true;
    state = STATE_IDLE;
    attack1Time = 45;
    attack2Time = 40;
    attack3Time = 35;
    load();
    BITMAP* image = imagePool.getImage("player");
    width = image ? image->w : 0;
    height = image ? image->h : 0;
}

void Player::load() { imagePool.load(GROUP_PLAYER); }

void Player::brake()
{
    xVel *= BRAKE_FACTOR;
    if (std::fabs(xVel) < BRAKE_STOP_BELOW)
        xVel = 0;
}

void Player::steer(const TickInput& input)
{
    const bool left = input.held(ACTION_LEFT);
    const bool right = input.held(ACTION_RIGHT);
    if (left && right) {
        brake();
    } else if (strikeInProgress(state)) {
        xVel = 0;
    } else if (left) {
        if (state == STATE_IDLE)
            state = STATE_RUN;
        xVel -= RUN_ACCELERATION;
        facingRight = false;
        if (xVel < -RUN_SPEED_LIMIT)
            xVel = -RUN_SPEED_LIMIT;
    } else if (right) {
        if (state == STATE_IDLE)
            state = STATE_RUN;
        xVel += RUN_ACCELERATION;
        facingRight = true;
        if (xVel > RUN_SPEED_LIMIT)
            xVel = RUN_SPEED_LIMIT;
    } else {
        brake();
    }
}

void Player::jump(const TickInput& input)
{
    const bool jumpHeld = input.held(ACTION_JUMP);
    if (state != STATE_AIRBORNE && jumpHeld && jumpTicks <= 4) {
        state = STATE_AIRBORNE;
        ++jumpTicks;
        yVel = GRAVITY > 0 ? -TAKE_OFF_SPEED : TAKE_OFF_SPEED;
    }
    if (state != STATE_AIRBORNE)
        return;
    // Gravity rests while the held jump key keeps the boost going.
    if (jumpTicks == JUMP_ON_GROUND || jumpTicks == JUMP_BOOST_OVER)
        yVel += GRAVITY;
    if (jumpHeld) {
        if (jumpTicks <= 4)
            ++jumpTicks;
    } else {
        jumpTicks = JUMP_BOOST_OVER;
    }
}

// The world only marks the win; the level play shows the victory picture.
void Player::levelWon() { health = WON_HEALTH; }

void Player::update(Map& map) { update(map, TickInput{}); }

void Player::update(Map& map, const TickInput& input)
{
    if (input.held(ACTION_LOOK))
        brake(); // the arrows steer the camera meanwhile
    else
        steer(input);
    jump(input);

    x += xVel;
    y += yVel;

    if (collisionCheck(map) == CONTACT_END)
        levelWon();

    const int now = g_hSecCounter;
    if (attackInput(input))
        return;
    runPhaseTimers(now);
}

void Player::startStrike(int phase, int sfx)
{
    playEffect(sfx);
    commaHeldDown = true;
    state = phase;
    // Started by the next frame (beginFrame).
    actionStart = -1;
}

void Player::fire()
{
    commaHeldDown = true;
    groove -= SHOT_GROOVE_COST;
    if (groove < 0)
        groove = 0;
    playEffect(SFX_SHOT);
    const float launchX = facingRight ? x + width : x;
    const float launchY = y - height / 2;
    const float speed = facingRight ? SHOT_SPEED : -SHOT_SPEED;
    projectiles.push_back(new Projectile(launchX, launchY, speed));
}

// Z strikes on the ground and fires in the air, once per press. Returns true
// when a strike began: the rest of the tick is skipped.
bool Player::attackInput(const TickInput& input)
{
    if (g_levelEdit || !input.held(ACTION_STRIKE)) {
        commaHeldDown = false;
        return false;
    }
    if (commaHeldDown)
        return false;
    if (state != STATE_AIRBORNE) {
        if (!isAttacking()) {
            startStrike(STATE_ATTACK1, SFX_MELEE_HIT1);
            return true;
        }
        if (state == STATE_COMBO1) {
            startStrike(STATE_ATTACK2, SFX_MELEE_HIT2);
            return true;
        }
        if (state == STATE_COMBO2) {
            startStrike(STATE_ATTACK3, SFX_MELEE_HIT3);
            return true;
        }
        // A press during a strike is ignored, not queued.
        return false;
    }
    if (groove > SHOT_GROOVE_NEEDED_ABOVE)
        fire();
    return false;
}

void Player::runPhaseTimers(int now)
{
    // A phase no frame has shown yet has not started counting.
    if (actionStart == -1)
        return;
    const int elapsed = now - actionStart;
    switch (state) {
    case STATE_ATTACK1:
        if (elapsed > attack1Time)
            endPhase(STATE_COMBO1);
        break;
    case STATE_ATTACK2:
        if (elapsed > attack2Time)
            endPhase(STATE_COMBO2);
        break;
    case STATE_ATTACK3:
        if (elapsed > attack3Time)
            endPhase(STATE_IDLE);
        break;
    case STATE_COMBO1:
    case STATE_COMBO2:
        if (elapsed > COMBO_WINDOW_HSECS)
            endPhase(STATE_IDLE);
        break;
    default:
        break;
    }
}

void Player::endPhase(int next)
{
    state = next;
    actionStart = -1;
}

// kept: a strike's clock starts with the first frame that shows it, not with
// the tick that began it, and standing or in the air the clock restarts with
// every frame shown, so a run's cycle counts from the last frame before it.
// A frame the hero blinks out of starts nothing.
void Player::beginFrame()
{
    if (hurtTicks % 2 != 0)
        return;
    if (actionStart == -1 || state == STATE_IDLE || state == STATE_AIRBORNE)
        actionStart = g_hSecCounter;
}

std::string Player::frameName(int now) const
{
    const int t = now - actionStart;
    switch (state) {
    case STATE_IDLE:
        return "player_stand";
    case STATE_AIRBORNE:
        return GRAVITY * yVel < 0 ? "player_jump-up" : "player_jump-down";
    case STATE_RUN: {
        const int f = (t % RUN_CYCLE_HSECS) / RUN_FRAME_HSECS;
        if (f < 0 || f > 5)
            return "player";
        return "player_run" + std::to_string(f);
    }
    case STATE_ATTACK1:
        return strikeFrame("player_attack1-", t / frameLength(attack1Time, 6), 6);
    case STATE_COMBO1:
        return "player_attack1-5";
    case STATE_ATTACK2:
        return strikeFrame("player_attack2-", t / frameLength(attack2Time, 5), 5);
    case STATE_COMBO2:
        return "player_attack2-4";
    case STATE_ATTACK3:
        return strikeFrame("player_attack3-", t / frameLength(attack3Time, 4), 4);
    default:
        return "player";
    }
}

void Player::draw() const
{
    // Blinks while invulnerable.
    if (hurtTicks % 2 != 0)
        return;
    const int now = g_hSecCounter;
    BITMAP* frame = imagePool.getImage(frameName(now));
    if (!frame || !db)
        return;
    // The strike frames reach forward from the body: mirrored, they start one
    // box width to the left.
    const int offset = strikeInProgress(state) && !facingRight ? width : 0;
    const int left = static_cast<int>(x) - offset;
    const int top = static_cast<int>(y) - frame->h;
    drawSprite(db, frame, left, top, !facingRight, GRAVITY <= 0);
}

void Player::drawUI(int left, int top) const
{
    if (!db)
        return;
    const int white = makecol(255, 255, 255);
    const int red = makecol(255, 0, 0);
    const int blue = makecol(0, 0, 255);
    const int L = left;
    const int T = top;

    const int H = HUD_HEALTH_TOP, G = HUD_GROOVE_TOP, R = HUD_BAR_RIGHT, B = HUD_BAR_HEIGHT;

    rect(db, L + 4, T + H, L + R, T + H + B, white);
    rect(db, L + 5, T + H + 1, L + R - 1, T + H + B - 1, white);
    if (health > 0) {
        const int healthRight = static_cast<int>(health / 100.0 * 300.0 + L);
        rectfill(db, L + 5, T + H + 1, healthRight + 5, T + H + B - 1, red);
    }
    rect(db, L + 4, T + G, L + R, T + G + B, white);
    rect(db, L + 5, T + G + 1, L + R - 1, T + G + B - 1, white);
    if (groove > 0)
        rectfill(db, L + 5, T + G + 1, grooveFillRight(L, groove), T + G + B - 1, blue);
}

int Player::checkCollision(Character& other) { return contactTest(*this, other); }
