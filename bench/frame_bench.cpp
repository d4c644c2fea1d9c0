// One frame of play (the level drawing, the actors and the HUD, and the copy
// of the camera's window) on a view full of mixed cells, half of them tiles,
// with twenty enemies, against a bare 1024 x 768 16-bit blit measured in the
// same run; then the same frame copied to a larger screen as the display
// copies it (platform/Display's copyFrameScaled): filling the height of a
// 1920 x 1080 screen (1440 x 1080) and at 2x (2048 x 1536). Goals: a frame
// without its usage counts costs at most 2.4 bare blits, scaled to
// 1440 x 1080 at most 4. The benchmark is linked with every call of countUsage going through
// a switch of its own (see bench/CMakeLists.txt): the counts are left out of
// the frames measured, and "log.txt" is not touched; usagelog_bench measures
// them.
// Run from the repository root (it reads data/) under an X display:
//   scripts/xvfb-run-here build/bench/frame_bench
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/main-Allegro.h"
#include "bench/support/BenchScene.h"
#include "gfx/ImagePool.h"
#include "level/Map.h"
#include "platform/Display.h"
#include "platform/ScreenBitmaps.h"
#include "world/GameState.h"


extern "C" bool __wrap__Z10countUsagePKc(const char*) { return false; }

namespace {

// Cuts forty coloured pieces per theme when the pool has none, so the tile
// path is measured even without the level's pictures.
bool ensureTilePieces()
{
    if (imagePool.tilePieces[0][0])
        return true;
    for (int theme = 0; theme < 3; ++theme)
        for (int k = 0; k < 40; ++k) {
            BITMAP* piece = create_bitmap(4, 4);
            clear_to_color(piece, makecol(40 * theme + k, 100, 200 - k));
            putpixel(piece, k % 4, 1, bitmap_mask_color(piece));
            imagePool.tilePieces[k][theme] = piece;
        }
    return false;
}

} // namespace

int main()
{
    if (!startWindowedAllegro()) {
        std::printf("cannot start Allegro in a 1024 x 768 window (run under Xvfb): %s\n", allegro_error);
        return 1;
    }
    BITMAP* target = create_bitmap(SCREEN_W, SCREEN_H);

    imagePool.load(6); // the level's own pictures, as the level's editor object loads them
    const bool realPieces = ensureTilePieces();
    g_levType = 0;

    GameState state;
    Map map;
    buildMixedScene(state, map);
    const auto bareBlit = [&] { blit(db, target, state.cameraX, state.cameraY, 0, 0, SCREEN_W, SCREEN_H); };
    const auto oneFrame = [&] { drawOneFrame(state, map, target); };
    // The frame drawn, then presented on a larger screen as the display does:
    // filling the height of a 1920 x 1080 screen, and at 2x.
    BITMAP* wide = create_bitmap(1440, 1080);
    BITMAP* doubled = create_bitmap(2048, 1536);
    const FrameArea wideArea = frameAreaOn(1440, 1080, SCALE_FIT);
    const FrameArea doubledArea = frameAreaOn(2048, 1536, 2);
    const auto scaledToWide = [&] {
        drawOneFrame(state, map, target);
        copyFrameScaled(target, wide, wideArea);
    };
    const auto scaledToDoubled = [&] {
        drawOneFrame(state, map, target);
        copyFrameScaled(target, doubled, doubledArea);
    };

    oneFrame(); // first frame composes the tile sprites
    // Passes alternate, so both figures see the same moments of a shared machine.
    const int passes = 2000;
    std::vector<double> blits, frames, wideFrames, doubledFrames;
    for (int round = 0; round < passes; ++round) {
        blits.push_back(timeOnePass(bareBlit));
        frames.push_back(timeOnePass(oneFrame));
        if (round % 4 == 0) {
            wideFrames.push_back(timeOnePass(scaledToWide));
            doubledFrames.push_back(timeOnePass(scaledToDoubled));
        }
    }
    const double bestBlit = quickest(blits);
    const double bestFrame = quickest(frames);
    std::printf("tile pieces: %s\n", realPieces ? "from the level's tile sheets" : "made up (pool holds none)");
    std::printf("background: %s\n", imagePool.getImage("bg-r") != MISSING_BMP ? "bg-r" : "fallback picture");
    std::printf("bare 1024 x 768 blit   %8.1f us quickest, %8.1f us lower quartile (%d passes)\n", bestBlit,
                lowQuartile(blits), passes);
    std::printf("one frame, no counts   %8.1f us quickest, %8.1f us lower quartile (%d passes)\n", bestFrame,
                lowQuartile(frames), passes);
    std::printf("frame / blit ratio     %8.2f quickest, %8.2f lower quartile (goal: at most 2.4)\n",
                bestFrame / bestBlit, lowQuartile(frames) / lowQuartile(blits));
    const struct {
        const char* what;
        const std::vector<double>& samples;
        const char* goal;
    } scaled[] = {{"frame scaled to 1440 x 1080", wideFrames, " (goal: at most 4)"},
                  {"frame scaled to 2048 x 1536", doubledFrames, ""}};
    for (const auto& s : scaled)
        std::printf("%s %8.1f us quickest, ratio %5.2f quickest, %5.2f lower quartile%s\n", s.what,
                    quickest(s.samples), quickest(s.samples) / bestBlit, lowQuartile(s.samples) / lowQuartile(blits),
                    s.goal);

    state.unloadAll();
    destroy_bitmap(wide);
    destroy_bitmap(doubled);
    destroy_bitmap(target);
    destroyRunBitmaps();
    return 0;
}
END_OF_MAIN()
