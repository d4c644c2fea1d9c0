#pragma once
// The running level's world: the hero, the enemies, the hit boxes and the
// camera; the two shot lists beside it are the actors' (actors/Projectile.h).
#include <vector>

#include "actors/Player.h"
#include "actors/Projectile.h"
#include "world/ShotIndex.h"

class Map;
class BasicEnemy;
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
