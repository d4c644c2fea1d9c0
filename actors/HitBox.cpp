#include "actors/HitBox.h"

#include <allegro.h>

#include "platform/ScreenBitmaps.h"

HitBox::HitBox(float x_, float y_, int w, int h)
{
    x = x_;
    y = y_;
    width = w;
    height = h;
}

// The game never draws its hit boxes; this shows one when looking for it.
void HitBox::draw() const
{
    if (!db)
        return;
    rectfill(db, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
             static_cast<int>(y - height), makecol(0, 255, 255));
}

void HitBox::update(Map&)
{
    y += yVel;
    x += xVel;
}
