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
    void draw();
    void update(Map& map);
    void unloadAll();

    // The steps of one update, in the order it runs them.
    void updateHitBox();
    void sendPlayerToStart();
    void hitPlayerWithEnemyShots();
    void updateEnemies(Map& map);
    void moveEnemy(BasicEnemy& enemy, Map& map);
    void hitEnemy(BasicEnemy& enemy, const ShotIndex& shots);
    void updateCamera();
    void handleGravityKey();
    void holdGravityKeyInEditor();
    void reverseGravity();
    void updateGroove();

    // The camera: follow mode, Shift + arrows, and the keep-in-view rules.
    void followPlayer();
    void scrollByHand();
    void keepPlayerInView();
};
