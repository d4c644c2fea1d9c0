#pragma once
// Makes the enemy that a start letter of the level's grid stands for.

class BasicEnemy;

// The enemy whose start position `letter` marks (a START_ letter of
// level/Map.h), standing with its left edge and feet at (x, y); null for any
// other character.
BasicEnemy* makeEnemy(char letter, float x, float y);
