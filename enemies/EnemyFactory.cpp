/*
 * Turns a level letter into a newly allocated enemy, with one concrete class behind each start
 * letter.
 */
#include "enemies/EnemyFactory.h"

#include "enemies/DiscoBall.h"
#include "enemies/Fish.h"
#include "enemies/MonsterHealth.h"
#include "enemies/Oboeist.h"
#include "enemies/Sparkler.h"
#include "enemies/Spitfire.h"
#include "enemies/Valkyrie.h"
#include "level/Map.h"

// The function keeps no copy of the pointer, so deleting the enemy falls to the caller.
BasicEnemy* makeEnemy(char letter, float x, float y)
{
    switch (letter) {
    case START_VALKYRIE: return new Valkyrie(x, y);
    case START_OBOEIST: return new Oboeist(x, y);
    case START_SPITFIRE: return new Spitfire(x, y);
    case START_SPARKLER: return new Sparkler(x, y);
    case START_FISH: return new Fish(x, y);
    case START_DISCO_BALL: return new DiscoBall(x, y);
    case START_HEALTH_MONSTER: return new MonsterHealth(x, y);
    // An unmatched letter allocates nothing, so test the result before using it.
    default: return nullptr;
    }
}
