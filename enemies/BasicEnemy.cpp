#include "enemies/BasicEnemy.h"

// Placeholder until the enemies land.
BasicEnemy::BasicEnemy(float, float, int) { state = STATE_IDLE; }
void BasicEnemy::draw() {}
void BasicEnemy::update(Map& map) { collisionCheck(map); }
void BasicEnemy::load() {}
void BasicEnemy::move(Player&) {}
int BasicEnemy::checkCollision(Character& other) { return contactTest(*this, other); }
std::string BasicEnemy::calcTimeOffset() { return ""; }
