#pragma once
// The running level's world: the hero, the enemies, the hit boxes and the
// camera; the two shot lists beside it are the actors' (actors/Projectile.h).
#include <vector>

#include "actors/Player.h"
#include "actors/Projectile.h"
#include "world/ShotIndex.h"

class Map;
class BasicEnemy;

// The groove a reversal needs.
const int GROOVE_TO_REVERSE = 20;
class HitBox;

class GameState {
public:
    Player player;
    std::vector<BasicEnemy*> enemies;
    std::vector<HitBox*> hitBoxes;
    int cameraX = 0;
    int cameraY = 0;
    bool movePlayerToBottom = false;
    bool resetPlayer = false;
    bool ctrlHeldDown = false;
    // Edit mode only: Left Control went down alone and reverses gravity when
    // it is released, unless an editor command key joins it first.
    bool editorReversalPending = false;
    int nextGrooveChange = 0;
    // Ticks the level has run (not while paused): its time on the HUD.
    int levelTicks = 0;
    // The last checkpoint the hero took, where he comes back after a kill
    // block, a fall or a death; none taken, he comes back at the level's
    // start and a death ends the level.
    bool checkpointTaken = false;
    float checkpointX = 0;
    float checkpointY = 0;
    // Deaths in this level, and the ticks left of the one being shown (the
    // world stands still meanwhile).
    int deaths = 0;
    int dyingTicks = 0;
    // Until this level tick the HUD shows that a reversal was refused.
    int refusedUntil = 0;
    // Where the level's end begins (its first end column's left edge), for
    // the HUD's bar of how far along the hero is; 0: the level has no end.
    float levelEndX = 0;
    // Scratch lists of one tick's enemy tests, kept to spare allocations.
    ShotIndex shotIndex;
    std::vector<size_t> nearbyShots;

    GameState();
    void load();
    // Once a frame, before the drawing (after Map::bringOnView): the
    // editor's move of the hero to the level's bottom, and every actor's
    // frame clocks.
    void beginFrame();
    // Draws the hero, his bars, the enemies and the shots; changes nothing.
    void draw() const;
    // One logic tick with the player's actions of this tick.
    void update(Map& map, const TickInput& input);
    void unloadAll();

    // The steps of one update, in the order it runs them.
    void updateHitBox();
    void sendPlayerToStart();
    void takeCheckpointsTouched(Map& map);
    void startDying();
    void endDying();
    // True while a death is being shown.
    bool dying() const { return dyingTicks > 0; }
    void hitPlayerWithEnemyShots();
    void updateEnemies(Map& map);
    void moveEnemy(BasicEnemy& enemy, Map& map);
    void hitEnemy(BasicEnemy& enemy, const ShotIndex& shots);
    void updateCamera(const TickInput& input);
    void handleGravityKey(const TickInput& input);
    void holdGravityKeyInEditor(const TickInput& input);
    void reverseGravity();
    void updateGroove();

    // The camera: follow mode, Shift + arrows, and the keep-in-view rules.
    void followPlayer();
    void scrollByHand(const TickInput& input);
    void keepPlayerInView();
};
