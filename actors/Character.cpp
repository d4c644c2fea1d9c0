#include "actors/Character.h"

int GRAVITY = 2;
float g_player_xPos = 0;
float g_player_yPos = 0;

// Placeholder until the tile collision lands.
int Character::collisionCheck(Map&) { return CONTACT_NONE; }
bool Character::isAttacking() { return state >= STATE_ATTACK1 && state <= STATE_COMBO2; }
bool map_is_solid(Map&, int, int) { return false; }
void hurtPlayer(Character*) {}
void hurtPlayerP(Player*) {}
int contactTest(Character&, Character&) { return CONTACT_NONE; }
