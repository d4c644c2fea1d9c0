#include "actors/Player.h"

#include "level/Map.h"

bool commaHeldDown = false;

// Placeholder until the hero lands.
Player::Player()
{
    health = 100;
    groove = 100;
    x = PLAYER_XSTART;
    y = PLAYER_YSTART;
    facingRight = true;
}
void Player::load() {}
void Player::update(Map&) {}
void Player::draw() {}
void Player::drawUI(int, int) {}
int Player::checkCollision(Character& other) { return contactTest(*this, other); }
