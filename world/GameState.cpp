#include "world/GameState.h"

#include "actors/HitBox.h"
#include "actors/Projectile.h"
#include "enemies/BasicEnemy.h"

std::vector<Projectile*> projectiles;
std::vector<Projectile*> enem_projectiles;
int g_levelEdit = 0;

// Placeholder until the world lands.
GameState::GameState() { load(); }
void GameState::load() { GRAVITY = 2; }
void GameState::draw() {}
void GameState::update(Map&) {}
void GameState::unloadAll() {}
void GameState::updateCamera() {}
