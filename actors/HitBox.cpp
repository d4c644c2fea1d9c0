#include "actors/HitBox.h"

// Placeholder until shots and hit boxes land.
HitBox::HitBox(float x_, float y_, int w, int h)
{
    x = x_;
    y = y_;
    width = w;
    height = h;
}
void HitBox::draw() {}
void HitBox::update(Map&) {}
