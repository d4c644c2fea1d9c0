/*
 * Paints the heads-up display straight into db in world coordinates, so screen-fixed pieces are
 * offset by the camera's corner, which drawHud reads once and hands to its helpers. The hint
 * instead hangs on the hero's position: hintNear picks it by column, hintWithKeys fills in the
 * keys, and drawHint keeps the result inside the window. Text, bars and death notice are worked
 * out afresh from the const state on each call, so nothing is remembered between frames.
 */
#include "world/Hud.h"

#include <allegro.h>

#include <cmath>
#include <cstdio>

#include "gfx/ScaledText.h"
#include "level/Map.h"
#include "platform/Controls.h"
#include "platform/ScreenBitmaps.h"
#include "world/GameState.h"

namespace {

// The two bars are the hero's own (Player::drawUI); these lie beside them.
const int PROGRESS_TOP = 66;
const int PROGRESS_HEIGHT = 4;

// Ties a mark in a hint's text to the action whose keys replace it; hintWithKeys goes through the
// table in order.
struct Placeholder {
    const char* name;
    Action action;
};
const Placeholder PLACEHOLDERS[] = {
    {"{jump}", ACTION_JUMP}, {"{strike}", ACTION_STRIKE}, {"{gravity}", ACTION_GRAVITY},
    {"{look}", ACTION_LOOK}, {"{pause}", ACTION_PAUSE},
};

// The colours are functions because makecol packs for the colour depth in force when it is called;
// a constant set up before the graphics mode could hold the wrong value.
int white() { return makecol(255, 255, 255); }
int refusedRed() { return makecol(255, 70, 70); }
int markYellow() { return makecol(255, 220, 60); }

void drawLabel(const std::string& text, int x, int y, int colour) { drawScaledText(db, text, x, y, 2, colour); }

void drawBarLabels(const GameState& state, int left, int top, bool refused)
{
    const Player& hero = state.player;
    // Rounded up, so 0.2 health still reads 1, and 0 appears only once the health is really gone.
    const int health = hero.health > 0 ? static_cast<int>(std::ceil(hero.health)) : 0;
    drawLabel("HEALTH " + std::to_string(health), left + HUD_BAR_RIGHT + 10, top + HUD_HEALTH_TOP + 3, white());
    drawLabel("GROOVE " + std::to_string(hero.groove), left + HUD_BAR_RIGHT + 10, top + HUD_GROOVE_TOP + 3,
              refused ? refusedRed() : white());
    // The groove a reversal needs: a mark across the groove bar.
    const int markX = grooveFillRight(left, GROOVE_TO_REVERSE);
    const int markColour = refused ? refusedRed() : markYellow();
    rectfill(db, markX - 1, top + HUD_GROOVE_TOP - 3, markX, top + HUD_GROOVE_TOP + HUD_BAR_HEIGHT + 3, markColour);
    if (refused)
        drawLabel("Not enough groove to reverse", left + 4, top + HUD_GROOVE_TOP + HUD_BAR_HEIGHT + 14, refusedRed());
}

void drawProgress(const GameState& state, int left, int top)
{
    // Also keeps the division below from running on zero.
    if (state.levelEndX <= 0)
        return;
    float along = state.player.x / state.levelEndX;
    // Clamped because the hero can stand left of zero or past the end column, and the fill must
    // stay on its track.
    along = along < 0 ? 0 : along > 1 ? 1 : along;
    const int x0 = left + 4, x1 = left + HUD_BAR_RIGHT, y0 = top + PROGRESS_TOP;
    // rectfill includes both corners, hence the -1 for a bar exactly PROGRESS_HEIGHT high.
    rectfill(db, x0, y0, x1, y0 + PROGRESS_HEIGHT - 1, makecol(40, 40, 60));
    rectfill(db, x0, y0, x0 + static_cast<int>((x1 - x0) * along), y0 + PROGRESS_HEIGHT - 1, markYellow());
}

void drawTimeAndDeaths(const GameState& state, int left, int top)
{
    const int right = left + SCREEN_WIDTH - 10;
    drawScaledTextRight(db, clockText(state.levelTicks), right, top + 10, 2, white());
    drawScaledTextRight(db, "DEATHS " + std::to_string(state.deaths), right, top + 30, 2, white());
}

void drawTitle(const GameState& state, const Map& map, int left, int top)
{
    if (map.title.empty() || state.levelTicks >= TITLE_SHOWN_TICKS)
        return;
    drawScaledTextCentred(db, map.title, left + SCREEN_WIDTH / 2, top + SCREEN_HEIGHT / 4, 5, white());
}

// Above the hero's head, or below his feet while he hangs upside down.
void drawHint(const GameState& state, const Map& map)
{
    const Player& hero = state.player;
    const std::string* hint = hintNear(map, hero.x + hero.width / 2.0f);
    if (!hint || state.dying())
        return;
    // The keys go in before measuring, since their names change the width that centres the text
    // and sizes its box.
    const std::string text = hintWithKeys(*hint);
    const int middle = static_cast<int>(hero.x) + hero.width / 2;
    const int y = GRAVITY > 0 ? static_cast<int>(hero.y) - hero.height - 30 : static_cast<int>(hero.y) + 14;
    const int half = scaledTextWidth(text, 2) / 2;
    // Kept inside the camera's window.
    int x = middle - half;
    if (x < state.cameraX + 4)
        x = state.cameraX + 4;
    // Tested after the left edge, so for a text too wide for the window the right margin wins.
    if (x + 2 * half > state.cameraX + SCREEN_WIDTH - 4)
        x = state.cameraX + SCREEN_WIDTH - 4 - 2 * half;
    rectfill(db, x - 6, y - 5, x + 2 * half + 6, y + 20, makecol(20, 20, 40));
    drawScaledText(db, text, x, y, 2, makecol(255, 240, 160));
}

void drawDeath(const GameState& state, const Map& map, int left, int top)
{
    if (!state.dying())
        return;
    const int middle = left + SCREEN_WIDTH / 2;
    // With a checkpoint the hero comes back, so a short notice is enough; without one the level is
    // lost and its name is shown.
    if (state.checkpointTaken) {
        drawScaledTextCentred(db, "Try again", middle, top + SCREEN_HEIGHT / 3, 6, white());
        return;
    }
    const std::string name = map.title.empty() ? "Level lost" : map.title;
    drawScaledTextCentred(db, name, middle, top + SCREEN_HEIGHT / 3, 5, white());
    drawScaledTextCentred(db, "Enter on the level select: try again", middle, top + SCREEN_HEIGHT / 3 + 60, 2, white());
}

} // namespace

std::string clockText(int ticks)
{
    // Whole seconds, rounded down: 1995 ticks give 66 seconds, shown as "1:06". Minutes run on
    // past 59, as there is no hour field.
    const int seconds = ticks / 30;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string hintWithKeys(const std::string& hint)
{
    std::string text = hint;
    for (const Placeholder& p : PLACEHOLDERS) {
        const std::string keys = controls.keysText(p.action);
        // The search resumes after the inserted keys, so the loop ends even if their text contains
        // the mark itself.
        for (size_t at = text.find(p.name); at != std::string::npos; at = text.find(p.name, at + keys.size()))
            text.replace(at, std::string(p.name).size(), keys);
    }
    return text;
}

// The pointer leads into map.hints, so it holds only while that entry stays in the map.
const std::string* hintNear(const Map& map, float heroMiddleX)
{
    const float heroColumn = heroMiddleX / CELL_SIZE;
    const std::string* nearest = nullptr;
    float nearestCells = HINT_REACH_CELLS + 1;
    // One column wider than the reach; the exact test is on the distance below. At column 10.2 the
    // scan starts at 3, whose centre is 6.7 cells off and fails, while 4 is 5.7 off and passes.
    const int first = static_cast<int>(std::floor(heroColumn)) - HINT_REACH_CELLS - 1;
    for (auto it = map.hints.lower_bound(first); it != map.hints.end(); ++it) {
        const float cells = std::fabs(it->first + 0.5f - heroColumn);
        if (it->first > heroColumn + HINT_REACH_CELLS + 1)
            break;
        // Strictly nearer, so on a tie the lower column keeps its place: at 10.0, hints in columns
        // 8 and 11 are both 1.5 cells away and 8 wins.
        if (cells <= HINT_REACH_CELLS && cells < nearestCells) {
            nearest = &it->second;
            nearestCells = cells;
        }
    }
    return nearest;
}

void drawHud(const GameState& state, const Map& map)
{
    if (!db)
        return;
    const int left = state.cameraX, top = state.cameraY;
    // Later calls paint over earlier ones, so the death notice comes last.
    drawBarLabels(state, left, top, state.levelTicks < state.refusedUntil);
    drawProgress(state, left, top);
    drawTimeAndDeaths(state, left, top);
    drawHint(state, map);
    drawTitle(state, map, left, top);
    drawDeath(state, map, left, top);
}
