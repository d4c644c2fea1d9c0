#include "world/GameState.h"

#include <allegro.h>

#include <cmath>
#include <cstdlib>

#include "actors/HitBox.h"
#include "audio/sound.h"
#include "enemies/BasicEnemy.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "level/TileSpriteCache.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"

namespace {

const float ENEMY_SHOT_DAMAGE = 15.0f;
const int ENEMY_SHOT_HURT_TICKS = 10;
const float PLAYER_SHOT_DAMAGE = 15.0f;
const int PLAYER_SHOT_HURT_TICKS = 10;
const float MELEE_DAMAGE = 30.0f;
const int MELEE_HURT_TICKS = 15;

const int GROOVE_COST_OF_REVERSING = 4;
const int GROOVE_MAX = 100;
const int GROOVE_DRAIN_INTERVAL = 2;    // hundredths between two points lost upside down
const int GROOVE_RECHARGE_INTERVAL = 10; // hundredths between two points regained
const int NORMAL_GRAVITY = 2;
const float FULL_HEALTH = 100.0f;
// A death is shown for a second before the respawn or the level's end.
const int DYING_TICKS = 30;
// A refused reversal shows on the HUD for two thirds of a second.
const int REFUSED_SHOWN_TICKS = 20;

const float CAMERA_EASE_DIVISOR = 16.0f;
const int CAMERA_SCROLL_STEP = 12;
const int CAMERA_VIEW_MARGIN = 40;

// Takes `damage` off an actor that is not still blinking from an earlier
// hit; a hit that empties its health marks it for removal.
void dealDamage(Character& victim, float damage, int hurtTicks)
{
    if (victim.hurtTicks != 0)
        return;
    victim.hurtTicks = hurtTicks;
    victim.health -= damage;
    if (victim.health <= 0) {
        victim.health = 0;
        victim.state = STATE_REMOVE;
    }
}

// A shot that did not hit the hero drifts up or down a little, now and then.
// The three draws are made in this order so that a seeded game repeats.
void wobble(Projectile& shot)
{
    if (rand() % 8 > 2)
        return;
    const bool up = (rand() & 1) == 1;
    const int amount = rand() % 3;
    if (up)
        shot.yVel -= amount;
    else
        shot.yVel += amount;
}

// Deletes the shots marked for removal and moves the others. After a removal
// the shot that slid into the freed slot waits for the next tick.
void updateShots(std::vector<Projectile*>& shots, Map& map)
{
    for (size_t i = 0; i < shots.size(); ++i) {
        if (shots[i]->state == STATE_REMOVE) {
            delete shots[i];
            shots.erase(shots.begin() + i);
        } else {
            shots[i]->update(map);
        }
    }
}

// Eases one axis toward the hero: a sixteenth of its distance from the
// screen's centre per tick, clamped to the level.
void easeAxis(int& camera, float playerPos, int screenSize, int levelSize)
{
    const int half = screenSize >> 1;
    float d = playerPos - camera;
    const float ease = std::fabs(d - half) / CAMERA_EASE_DIVISOR;
    if (d < half) {
        if (camera > 0)
            camera -= static_cast<int>(ease);
        if (camera < 0)
            camera = 0;
    }
    d = playerPos - camera;
    if (d > half) {
        if (camera < levelSize - screenSize)
            camera += static_cast<int>(ease);
        if (camera > levelSize - screenSize)
            camera = levelSize - screenSize;
    }
}

template <typename T> void deleteAll(std::vector<T*>& list)
{
    for (T* item : list)
        delete item;
    list.clear();
}

} // namespace

GameState::GameState() { load(); }

void GameState::load() { GRAVITY = NORMAL_GRAVITY; }

void GameState::beginFrame()
{
    if (movePlayerToBottom) {
        player.y = static_cast<float>(MAX_LEVEL_HEIGHT - 16);
        movePlayerToBottom = false;
    }
    player.beginFrame();
    for (BasicEnemy* enemy : enemies)
        enemy->beginFrame();
}

void GameState::draw() const
{
    // A death is shown by the hero flashing: three frames' worth of ticks on,
    // three off.
    if (!dying() || (dyingTicks / 3) % 2 == 0)
        player.draw();
    player.drawUI(cameraX, cameraY);
    // Later items cover earlier ones: the enemies' shots go on top of all.
    for (BasicEnemy* enemy : enemies)
        enemy->draw();
    for (Projectile* shot : projectiles)
        shot->draw();
    for (Projectile* shot : enem_projectiles)
        shot->draw();
}

void GameState::unloadAll()
{
    deleteAll(enemies);
    deleteAll(projectiles);
    deleteAll(enem_projectiles);
    deleteAll(hitBoxes);
    // The composed tile sprites are made from the pool's tile pieces, which
    // the release below frees.
    tileSprites.dropAll();
    imagePool.release();
}

void GameState::update(Map& map, const TickInput& input)
{
    if (map.paused)
        return;
    if (resetPlayer) {
        player = Player();
        resetPlayer = false;
    }
    ++levelTicks;
    if (dying()) {
        if (--dyingTicks == 0)
            endDying();
        return;
    }
    g_player_xPos = player.x;
    g_player_yPos = player.y;
    player.update(map, input);
    takeCheckpointsTouched(map);
    updateHitBox();
    if (player.state == STATE_REMOVE)
        sendPlayerToStart();
    hitPlayerWithEnemyShots();
    updateEnemies(map);
    updateShots(enem_projectiles, map);
    updateShots(projectiles, map);
    updateCamera(input);
    handleGravityKey(input);
    updateGroove();
    if (player.health <= 0 && player.health != WON_HEALTH)
        startDying();
}

// One box per strike: made in the strike's first tick beside the hero on its
// facing side, left where it was until the strike is over.
void GameState::updateHitBox()
{
    const bool attacking = player.isAttacking();
    if (attacking && hitBoxes.empty()) {
        const float left = player.facingRight ? player.x + static_cast<float>(player.width)
                                              : player.x - player.width;
        hitBoxes.push_back(new HitBox(left, player.y, player.width, player.height));
    } else if (!attacking && !hitBoxes.empty()) {
        deleteAll(hitBoxes);
    }
}

// A fall out of the level, a kill block or a fatal shot: the hero starts over
// at the level's start, with the health it has left, upright (the groove
// meter as it was); after a checkpoint, at the checkpoint with full health.
void GameState::sendPlayerToStart()
{
    player.x = static_cast<float>(PLAYER_XSTART);
    player.y = static_cast<float>(PLAYER_YSTART);
    if (checkpointTaken) {
        player.x = checkpointX;
        player.y = checkpointY;
        player.health = FULL_HEALTH;
        player.hurtTicks = 0;
    }
    player.state = STATE_IDLE;
    player.xVel = 0;
    player.yVel = 0;
    GRAVITY = NORMAL_GRAVITY;
}

// A checkpoint the hero's box touches is taken: he stands on its cell's
// bottom edge when he comes back to it.
void GameState::takeCheckpointsTouched(Map& map)
{
    const BoxCells cells = boxCells(player.x, player.y, player.width, player.height);
    for (int col = cells.firstCol; col <= cells.lastCol; ++col)
        for (int row = cells.lowRow; row <= cells.highRow; ++row)
            if (map.cellAt(col, row) == CELL_CHECKPOINT) {
                map.layout[col][row] = CELL_CHECKPOINT_TAKEN;
                checkpointTaken = true;
                checkpointX = static_cast<float>(CELL_SIZE * col);
                checkpointY = static_cast<float>(MAX_LEVEL_HEIGHT - CELL_SIZE * row);
                playEffect(SFX_CHECKPOINT);
            }
}

// The hero's health is gone: the world stands still for a second, the hero
// flashing, before he comes back or the level ends.
void GameState::startDying()
{
    ++deaths;
    dyingTicks = DYING_TICKS;
    playEffect(SFX_DEATH);
}

void GameState::endDying()
{
    if (checkpointTaken)
        sendPlayerToStart();
}

void GameState::hitPlayerWithEnemyShots()
{
    for (size_t i = 0; i < enem_projectiles.size(); ++i) {
        Projectile& shot = *enem_projectiles[i];
        if (player.checkCollision(shot) != CONTACT_NONE) {
            shot.state = STATE_REMOVE;
            dealDamage(player, ENEMY_SHOT_DAMAGE, ENEMY_SHOT_HURT_TICKS);
        } else {
            wobble(shot);
        }
    }
}

// Shots are tested before the hit box, so a shot and a strike landing in the
// same tick deal only the shot's damage: the strike finds the enemy blinking.
// Only the shots the index finds near the enemy are tested, in list order;
// the others could not touch it.
void GameState::hitEnemy(BasicEnemy& enemy, const ShotIndex& shots)
{
    shots.candidates(enemy, nearbyShots);
    for (size_t i : nearbyShots) {
        Projectile& shot = *projectiles[i];
        if (enemy.checkCollision(shot) != CONTACT_NONE) {
            shot.state = STATE_REMOVE; // spent even on a blinking enemy
            dealDamage(enemy, PLAYER_SHOT_DAMAGE, PLAYER_SHOT_HURT_TICKS);
        }
    }
    for (size_t i = 0; i < hitBoxes.size(); ++i)
        if (enemy.checkCollision(*hitBoxes[i]) != CONTACT_NONE)
            dealDamage(enemy, MELEE_DAMAGE, MELEE_HURT_TICKS);
}

// An enemy's touch may lift the hero onto it or push him off below it, but
// never into rock: a low flyer touching him from above would otherwise sink
// him into the floor he stands on, and the wall check would then carry him
// off sideways through the ground. Such a push keeps the hero's height
// (the touch still hurts and bounces him).
void GameState::moveEnemy(BasicEnemy& enemy, Map& map)
{
    const float heroY = player.y;
    enemy.move(player);
    if (player.y != heroY && boxInRock(map, player.x, player.y, player.width, player.height) &&
        !boxInRock(map, player.x, heroY, player.width, player.height))
        player.y = heroY;
}

// The hero's shots stay in place across the level until the enemies are
// done (they move afterwards, and only the hero fires them), so one index
// serves every enemy of the tick.
void GameState::updateEnemies(Map& map)
{
    shotIndex.build(projectiles);
    for (size_t i = 0; i < enemies.size(); ++i) {
        BasicEnemy* enemy = enemies[i];
        // In edit mode the enemies hold still but can still be hit.
        if (enemy->health > 0 && !g_levelEdit) {
            moveEnemy(*enemy, map);
            enemy->update(map);
        }
        if (enemy->health > 0)
            hitEnemy(*enemy, shotIndex);
        // Spikes hurt enemies too: whatever emptied its health, the enemy
        // leaves the world as one the hero killed, instead of standing frozen.
        if (enemy->health <= 0) {
            enemy->health = 0;
            enemy->state = STATE_REMOVE;
        }
        // The enemy that slides into the freed slot is first seen again in
        // the next tick.
        if (enemy->state == STATE_REMOVE) {
            delete enemy;
            enemies.erase(enemies.begin() + i);
        }
    }
}

// F12 shares the gravity key's latch: one switch of edit mode per press.
// The level play shows or hides the pointer when edit mode changes.
void GameState::handleGravityKey(const TickInput& input)
{
    if (EDIT_TOGGLE_ENABLED && input.editToggle()) {
        if (!ctrlHeldDown) {
            g_levelEdit = !g_levelEdit;
            playEffect(SFX_EDIT_TOGGLE);
            ctrlHeldDown = true;
        }
    } else if (input.held(ACTION_GRAVITY)) {
        if (g_levelEdit) {
            holdGravityKeyInEditor(input);
        } else if (!ctrlHeldDown) {
            reverseGravity();
            ctrlHeldDown = true;
        }
    } else {
        if (editorReversalPending)
            reverseGravity();
        editorReversalPending = false;
        ctrlHeldDown = false;
    }
}

// In edit mode Left Control also starts the editor's commands, and a
// designer presses it a moment before the letter: the reversal waits for the
// key's release and is dropped once a command key joins it.
void GameState::holdGravityKeyInEditor(const TickInput& input)
{
    if (!ctrlHeldDown) {
        ctrlHeldDown = true;
        editorReversalPending = true;
    }
    if (input.editorCommand())
        editorReversalPending = false;
}

void GameState::reverseGravity()
{
    if (player.groove >= GROOVE_TO_REVERSE) {
        GRAVITY = -GRAVITY;
        if (GRAVITY < 0)
            player.groove -= GROOVE_COST_OF_REVERSING;
        if (player.groove < 0)
            player.groove = 0;
        playEffect(SFX_GRAVITY_REVERSE);
    } else {
        playEffect(SFX_REFUSED);
        refusedUntil = levelTicks + REFUSED_SHOWN_TICKS;
    }
}

// Upside down the meter drains, otherwise it recharges; each change waits for
// the hundredths clock, so a batch of catch-up ticks changes it only once.
void GameState::updateGroove()
{
    const int now = g_hSecCounter;
    if (GRAVITY < 0) {
        if (player.groove > 0 && nextGrooveChange < now) {
            nextGrooveChange = now + GROOVE_DRAIN_INTERVAL;
            --player.groove;
        }
        if (player.groove <= 0) {
            player.groove = 0;
            GRAVITY = NORMAL_GRAVITY;
            playEffect(SFX_OUT_OF_GROOVE);
        }
    } else if (player.groove <= GROOVE_MAX - 1 && nextGrooveChange < now) {
        nextGrooveChange = now + GROOVE_RECHARGE_INTERVAL;
        ++player.groove;
    }
}

void GameState::updateCamera(const TickInput& input)
{
    if (!input.held(ACTION_LOOK))
        followPlayer();
    else
        scrollByHand(input);
    keepPlayerInView();
}

void GameState::followPlayer()
{
    easeAxis(cameraX, player.x, SCREEN_WIDTH, MAX_LEVEL_WIDTH);
    easeAxis(cameraY, player.y, SCREEN_HEIGHT, MAX_LEVEL_HEIGHT);
}

// No clamp after a step: a step may end a little past the level's edge, and
// the keep-in-view rules or the next follow ticks bring the view back.
void GameState::scrollByHand(const TickInput& input)
{
    if (input.held(ACTION_RIGHT) && cameraX < MAX_LEVEL_WIDTH - SCREEN_WIDTH)
        cameraX += CAMERA_SCROLL_STEP;
    if (input.held(ACTION_LEFT) && cameraX > 0)
        cameraX -= CAMERA_SCROLL_STEP;
    if (input.held(ACTION_DOWN) && cameraY < MAX_LEVEL_HEIGHT - SCREEN_HEIGHT)
        cameraY += CAMERA_SCROLL_STEP;
    if (input.held(ACTION_UP) && cameraY > 0)
        cameraY -= CAMERA_SCROLL_STEP;
}

void GameState::keepPlayerInView()
{
    const float x = player.x;
    const float y = player.y;
    const int w = player.width;
    const int h = player.height;
    const int margin = CAMERA_VIEW_MARGIN;
    // kept: the right-hand rule adds the hero's height, not its width, to x
    // when it tests the level's edge; the view follows the game's
    // long-standing rule.
    if (x > static_cast<float>(cameraX + SCREEN_WIDTH - w + margin) && x + h < static_cast<float>(MAX_LEVEL_WIDTH))
        cameraX = static_cast<int>(x + w + 40.0) - SCREEN_WIDTH;
    if (x < static_cast<float>(cameraX))
        cameraX = static_cast<int>(x);
    if (y > static_cast<float>(cameraY + SCREEN_HEIGHT) && y < static_cast<float>(MAX_LEVEL_HEIGHT))
        cameraY = static_cast<int>(y) - SCREEN_HEIGHT;
    if (y - h + margin < static_cast<float>(cameraY) && y - h > 0)
        cameraY = static_cast<int>(y - h) + margin;
}
