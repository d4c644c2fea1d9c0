#include "actors/Projectile.h"

#include <allegro.h>

#include "gfx/ImagePool.h"
#include "gfx/SpriteDrawing.h"
#include "platform/ScreenBitmaps.h"
#include "platform/timer.h"

std::vector<Projectile*> projectiles;
std::vector<Projectile*> enem_projectiles;

namespace {

// A shot flies for one second: it goes once more than this has passed.
const int PROJECTILE_LIFETIME_HSECS = 99;

} // namespace

Projectile::Projectile(float x_, float y_, float speed_)
{
    x = x_;
    y = y_;
    xVel = speed_;
    yVel = 0;
    facingRight = speed_ > 0;
    state = STATE_ATTACK1;
    animStart = g_hSecCounter;
    load();
    BITMAP* image = imagePool.getImage("projectile");
    width = image ? image->w : 0;
    height = image ? image->h : 0;
}

void Projectile::load() { imagePool.load(GROUP_PROJECTILE); }

void Projectile::draw() const
{
    BITMAP* image = imagePool.getImage("projectile");
    if (!image || !db)
        return;
    drawSprite(db, image, static_cast<int>(x), static_cast<int>(y) - image->h);
}

void Projectile::update(Map& map)
{
    // Any tile contact (wall, special cell, level end) spends the shot.
    if (collisionCheck(map) != CONTACT_NONE)
        state = STATE_REMOVE;
    if (g_hSecCounter - animStart > PROJECTILE_LIFETIME_HSECS)
        state = STATE_REMOVE;
    // It still moves on its last tick; the level update deletes it later.
    x += xVel;
    y += yVel;
}
