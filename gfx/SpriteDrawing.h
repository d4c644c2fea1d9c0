#pragma once
// The hero's, the enemies' and the shots' pictures drawn over the level:
// draw_sprite and its three flipped forms in one call, with exactly the
// library's pixels. Between 16-bit memory bitmaps (the back buffer and every
// loaded picture) the sprite is drawn here, four pixels at a time with no
// branch per pixel; the library's own loop tests every pixel on its own,
// and a frame draws some twenty such pictures.

struct BITMAP;

// draw_sprite(dest, sprite, x, y) when neither flip is asked for;
// mirrored: draw_sprite_h_flip; upsideDown: draw_sprite_v_flip; both:
// draw_sprite_vh_flip.
void drawSprite(BITMAP* dest, BITMAP* sprite, int x, int y, bool mirrored = false, bool upsideDown = false);
