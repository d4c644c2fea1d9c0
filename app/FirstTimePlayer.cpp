/*
 * Plays the hero by choosing the keys to hold for one tick from the hero's box, nearby cells and
 * enemies. By default it runs right, jumping at walls and gaps and striking at enemies in reach.
 * When headway stops, it alternates between switching gravity and backing off for a run-up.
 * Counters and key latches carry over between calls, so keys() must run exactly once per tick.
 */
#include "app/FirstTimePlayer.h"

#include <vector>

#include "actors/Character.h"
#include "enemies/BasicEnemy.h"
#include "level/Map.h"
#include "world/GameState.h"

namespace {

const int HERO_WIDTH = 40;
const int HERO_HEIGHT = 64;
// How far ahead it looks for walls, gaps and enemies, in pixels.
const int LOOK_AHEAD = 48;
const int STRIKE_REACH = 64;
const int RUN_UP_TICKS = 20;

// The cell under a level pixel; above or below the level reads as empty.
char cellUnder(const Map& map, float x, float y)
{
    if (x < 0 || y < 0 || y >= MAX_LEVEL_HEIGHT)
        return CELL_EMPTY;
    return map.cellAt(static_cast<int>(x) / CELL_SIZE, static_cast<int>(MAX_LEVEL_HEIGHT - y) / CELL_SIZE);
}

bool wallAhead(const Map& map, float front, float top, float feet)
{
    // Probes 4, 16, 28 and 40 pixels ahead; heights stay strictly above the feet, so the floor
    // itself is never taken for a wall.
    for (float dx = 4; dx <= LOOK_AHEAD; dx += 12)
        for (float y = top + 4; y < feet; y += 12)
            if (cellIsSolidAt(map, front + dx, y))
                return true;
    return false;
}

// No floor within two rows under the next steps, or a floor that hurts.
bool gapAhead(const Map& map, float front, float feet, bool upsideDown)
{
    const float down = upsideDown ? -1.0f : 1.0f;
    // Under reversed gravity the hero stands on a ceiling, so the probes start at the top of the
    // box and go upward.
    const float underFeet = upsideDown ? feet - HERO_HEIGHT : feet;
    for (float dx = 8; dx <= LOOK_AHEAD; dx += 20) {
        if (cellHurtsAt(map, front + dx, underFeet + down * 4))
            return true;
        // Depths 4, 20 and 36 must all be open, so a shallow step down causes no jump.
        if (!cellIsSolidAt(map, front + dx, underFeet + down * 4) &&
            !cellIsSolidAt(map, front + dx, underFeet + down * 20) &&
            !cellIsSolidAt(map, front + dx, underFeet + down * 36))
            return true;
    }
    return false;
}

bool enemyInFront(const GameState& state, float front, float top, float feet)
{
    for (const BasicEnemy* enemy : state.enemies) {
        if (enemy->state == STATE_REMOVE)
            continue;
        const float enemyTop = enemy->y - enemy->height;
        const bool level = enemyTop < feet && enemy->y > top;
        // Subtracting the hero's width gives its left edge, so an enemy overlapping the body
        // counts too.
        if (level && enemy->x + enemy->width > front - HERO_WIDTH && enemy->x < front + STRIKE_REACH)
            return true;
    }
    return false;
}

} // namespace

bool cellIsSolidAt(const Map& map, float x, float y) { return is_a_tile(cellUnder(map, x, y)); }

bool cellHurtsAt(const Map& map, float x, float y)
{
    const char c = cellUnder(map, x, y);
    return c == CELL_SPIKES || c == CELL_KILL;
}

unsigned FirstTimePlayer::keys(const GameState& state, const Map& map)
{
    const Player& hero = state.player;
    noteHeadway(hero.x);
    const bool upsideDown = GRAVITY < 0;
    reversedTicks = upsideDown ? reversedTicks + 1 : 0;

    bool wantGravity = upsideDown && reversedTicks > REVERSED_TICKS;
    // Zero is excluded because it would pass the modulo test right after headway. Odd tries switch
    // gravity, even ones back off.
    if (ticksSinceHeadway > 0 && ticksSinceHeadway % STUCK_TICKS == 0) {
        ++stuckTries;
        if (stuckTries % 2 == 1)
            wantGravity = true;
        else
            backOffTicks = RUN_UP_TICKS;
    }
    if (backOffTicks > 0) {
        --backOffTicks;
        // Both key helpers still run here, so their latches record this tick's press or release.
        return REPLAY_LEFT | gravityKey(wantGravity) | strikeKey(false);
    }

    const float front = hero.x + HERO_WIDTH;
    const float feet = hero.y;
    const float top = hero.y - HERO_HEIGHT;
    const bool grounded = hero.state != STATE_AIRBORNE;
    unsigned held = REPLAY_RIGHT;
    if (grounded && jumpTicks == 0 && (wallAhead(map, front, top, feet) || gapAhead(map, front, feet, upsideDown)))
        jumpTicks = 1;
    if (jumpTicks > 0) {
        held |= REPLAY_JUMP;
        // Jump stays held for JUMP_HOLD_TICKS ticks, but is dropped after the third if the hero is
        // grounded.
        if (++jumpTicks > JUMP_HOLD_TICKS || (grounded && jumpTicks > 3))
            jumpTicks = 0;
    }
    return held | gravityKey(wantGravity) | strikeKey(enemyInFront(state, front, top, feet));
}

void FirstTimePlayer::noteHeadway(float x)
{
    // Smaller gains leave furthestX alone, so slow progress still adds up, while jitter or backing
    // off never counts as headway.
    if (x > furthestX + CELL_SIZE / 2) {
        furthestX = x;
        ticksSinceHeadway = 0;
    } else {
        ++ticksSinceHeadway;
    }
}

// Left Control acts when it goes down, so a second try needs a release first.
unsigned FirstTimePlayer::gravityKey(bool wanted)
{
    // A lasting wish gives press, release, press on successive ticks.
    const bool press = wanted && !gravityDownLastTick;
    gravityDownLastTick = press;
    return press ? static_cast<unsigned>(REPLAY_GRAVITY) : 0u;
}

// The combo takes a fresh press for each strike: the key goes down every
// other tick.
unsigned FirstTimePlayer::strikeKey(bool wanted)
{
    const bool press = wanted && !strikeDownLastTick;
    strikeDownLastTick = press;
    return press ? static_cast<unsigned>(REPLAY_ATTACK) : 0u;
}
