#pragma once
// The running level's world: the hero, the enemies, the hit boxes, the
// camera, and the two shot lists beside it.
#include <vector>

#include "actors/Player.h"

class Map;
class BasicEnemy;
class HitBox;
class Projectile;

extern std::vector<Projectile*> projectiles;      // the hero's shots
extern std::vector<Projectile*> enem_projectiles; // the enemies' shots

// Edit mode: nonzero while the level editor is on.
extern int g_levelEdit;
// Whether F12 switches edit mode: defined by each program (off in the game,
// on in the editor build).
extern const bool EDIT_TOGGLE_ENABLED;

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
    int nextGrooveChange = 0;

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
    void hitEnemy(BasicEnemy& enemy);
    void updateCamera();
    void handleGravityKey();
    void updateGroove();

    // The camera: follow mode, Shift + arrows, and the keep-in-view rules.
    void followPlayer();
    void scrollByHand();
    void keepPlayerInView();
};
