// The hero's frames, their placement and flips on the back buffer, the blink,
// the stamp of actionStart, and the health and groove bars.
#include <gtest/gtest.h>

#include <iterator>

#include "tests/actors_support.h"

using namespace actors_test;

namespace {

// ScopedImages gets this whole list with one bitmap, so whichever of these names the hero draws,
// the same test picture appears. A frame name added to the hero has to be added here too, or
// drawing it would not use the test picture.
const char* const PLAYER_FRAMES[] = {
    "player", "player_stand", "player_jump-up", "player_jump-down",
    "player_run0", "player_run1", "player_run2", "player_run3", "player_run4", "player_run5",
    "player_attack1-0", "player_attack1-1", "player_attack1-2", "player_attack1-3",
    "player_attack1-4", "player_attack1-5", "player_attack2-0", "player_attack2-1",
    "player_attack2-2", "player_attack2-3", "player_attack2-4", "player_attack3-0",
    "player_attack3-1", "player_attack3-2", "player_attack3-3",
};

// A 20 x 30 frame: green with a red 5 x 5 mark in its top-left corner, so
// every flip shows. It stands in for every picture of the hero (and for the
// fallback picture) while it lives.
const int FRAME_W = 20;
// Unequal to FRAME_W, so a mix-up of width and height moves the edges that the placement test
// probes.
const int FRAME_H = 30;

class TestFrame {
public:
    TestFrame() : bmp(makeFrame()), images(std::vector<std::string>(std::begin(PLAYER_FRAMES), std::end(PLAYER_FRAMES)), bmp) {}
    ~TestFrame() { destroy_bitmap(bmp); }

private:
    static BITMAP* makeFrame()
    {
        BITMAP* frame = create_bitmap(FRAME_W, FRAME_H);
        clear_to_color(frame, makecol(0, 255, 0));
        // Allegro's rectfill includes both corners, so 0 to 4 paints five pixels each way.
        rectfill(frame, 0, 0, 4, 4, makecol(255, 0, 0));
        return frame;
    }
    // Has to stay declared before images: members are initialised in declaration order, and images
    // is built from bmp.
    BITMAP* bmp;
    ScopedImages images;
};

// The colours are functions because makecol depends on the colour depth in force when it is
// called, which a constant set at program start could miss.
int black() { return makecol(0, 0, 0); }
int red() { return makecol(255, 0, 0); }
int green() { return makecol(0, 255, 0); }
int blue() { return makecol(0, 0, 255); }
int white() { return makecol(255, 255, 255); }

// Each test gets a new fixture and hero, but db, GRAVITY and the input are globals that outlive a
// test, so SetUp puts them in a known state.
class PlayerDrawTest : public ::testing::Test {
protected:
    SavedLevelGlobals saved;
    Player hero;

    void SetUp() override
    {
        resetInput();
        GRAVITY = 2;
        hero = Player();
        clear_bitmap(db);
    }
    void TearDown() override { resetInput(); }
};

// One moment of the hero: frameName is asked at time now, then beginFrame runs with the clock at
// the same time and must leave actionStartAfter.
struct FrameCase {
    int state;
    int actionStart;
    int now;
    int gravity;
    float yVel;
    const char* frame;
    int actionStartAfter;
};

// Running shows a new picture every 10 hundredths and wraps after six: 175 - 100 = 75 gives step
// 7, and 7 % 6 = 1, so run1. Strike 1 steps every 7 and strikes 2 and 3 every 8, stopping at their
// last picture: 42 / 7 = 6 is held at 5. Combo windows show the last picture of their strike
// whatever the time. In the air the picture depends on yVel against gravity, with zero counted as
// falling. A run whose start lies in the future falls back to "player".
TEST_F(PlayerDrawTest, FrameByStateAndTime)
{
    const FrameCase cases[] = {
        {STATE_IDLE, 10, 50, 2, 0, "player_stand", 50},
        {STATE_AIRBORNE, 10, 50, 2, -5, "player_jump-up", 50},
        {STATE_AIRBORNE, 10, 50, 2, 5, "player_jump-down", 50},
        {STATE_AIRBORNE, 10, 50, 2, 0, "player_jump-down", 50},
        {STATE_AIRBORNE, 10, 50, -2, 5, "player_jump-up", 50},
        {STATE_AIRBORNE, 10, 50, -2, -5, "player_jump-down", 50},
        {STATE_RUN, 100, 175, 2, 0, "player_run1", 100},
        {STATE_RUN, 100, 100, 2, 0, "player_run0", 100},
        {STATE_RUN, 100, 159, 2, 0, "player_run5", 100},
        {STATE_RUN, 100, 160, 2, 0, "player_run0", 100},
        {STATE_RUN, 100, 90, 2, 0, "player", 100},
        {STATE_ATTACK1, 0, 42, 2, 0, "player_attack1-5", 0},
        {STATE_ATTACK1, 0, 35, 2, 0, "player_attack1-5", 0},
        {STATE_ATTACK1, 0, 34, 2, 0, "player_attack1-4", 0},
        {STATE_ATTACK1, 0, 6, 2, 0, "player_attack1-0", 0},
        {STATE_ATTACK1, 0, 7, 2, 0, "player_attack1-1", 0},
        {STATE_COMBO1, 0, 500, 2, 0, "player_attack1-5", 0},
        {STATE_ATTACK2, 20, 28, 2, 0, "player_attack2-1", 20},
        {STATE_ATTACK2, 20, 59, 2, 0, "player_attack2-4", 20},
        {STATE_ATTACK2, 20, 99, 2, 0, "player_attack2-4", 20},
        {STATE_COMBO2, 0, 3, 2, 0, "player_attack2-4", 0},
        {STATE_ATTACK3, 0, 7, 2, 0, "player_attack3-0", 0},
        {STATE_ATTACK3, 0, 8, 2, 0, "player_attack3-1", 0},
        {STATE_ATTACK3, 0, 31, 2, 0, "player_attack3-3", 0},
        {STATE_ATTACK3, 0, 48, 2, 0, "player_attack3-3", 0},
        {STATE_REMOVE, 0, 48, 2, 0, "player", 0},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state << " now " << c.now);
        hero.state = c.state;
        hero.actionStart = c.actionStart;
        hero.yVel = c.yVel;
        GRAVITY = c.gravity;
        EXPECT_EQ(hero.frameName(c.now), c.frame);
        EXPECT_EQ(hero.actionStart, c.actionStart) << "naming the frame changes nothing";
        // The frame step that comes before each frame restarts the clock.
        g_hSecCounter = c.now;
        hero.beginFrame();
        EXPECT_EQ(hero.actionStart, c.actionStartAfter) << "after the frame step";
    }
}

// Standing restamps actionStart on each frame step and running leaves it alone. Were running to
// restamp too, the elapsed time would stay 0 and the cycle would stick at run0.
TEST_F(PlayerDrawTest, RunCycleCountsFromTheLastFrameShownStanding)
{
    hero.state = STATE_IDLE;
    g_hSecCounter = 100;
    hero.beginFrame();
    EXPECT_EQ(hero.actionStart, 100);
    hero.state = STATE_RUN;
    g_hSecCounter = 175;
    hero.beginFrame();
    EXPECT_EQ(hero.actionStart, 100);
    EXPECT_EQ(hero.frameName(175), "player_run1");
}

// An actionStart of -1 marks a phase that no frame step has stamped yet. The first beginFrame
// writes the clock, 30, and the one at 60 finds a real start and keeps it, so the phase is timed
// from 30.
TEST_F(PlayerDrawTest, TheFirstFrameShowingAPhaseStampsItsStart)
{
    hero.state = STATE_ATTACK1;
    hero.actionStart = -1;
    g_hSecCounter = 30;
    hero.beginFrame();
    EXPECT_EQ(hero.actionStart, 30);
    g_hSecCounter = 60;
    hero.beginFrame();
    EXPECT_EQ(hero.actionStart, 30);
}

// These are the states in which beginFrame would write 30 over the -1, so a stamp made by draw
// would show in each of them.
TEST_F(PlayerDrawTest, DrawingStampsNothing)
{
    TestFrame frame;
    for (int state : {STATE_IDLE, STATE_AIRBORNE, STATE_ATTACK1}) {
        hero.state = state;
        hero.actionStart = -1;
        g_hSecCounter = 30;
        hero.draw();
        EXPECT_EQ(hero.actionStart, -1) << "state " << state;
    }
}

// On an odd hurtTicks the hero is not drawn and beginFrame leaves the clock alone as well, even
// for standing, which otherwise restamps every time. A strike that begins on a hidden frame
// therefore keeps its -1 until a visible one.
TEST_F(PlayerDrawTest, BlinksOnOddHurtTicksWithoutStamping)
{
    TestFrame frame;
    const struct {
        int hurtTicks;
        int state;
        int actionStart;
        bool drawn;
        int actionStartAfter;
    } cases[] = {
        {3, STATE_ATTACK1, -1, false, -1}, {3, STATE_IDLE, 5, false, 5}, {1, STATE_RUN, -1, false, -1},
        {2, STATE_ATTACK1, -1, true, 40},  {0, STATE_IDLE, 5, true, 40},
    };
    g_hSecCounter = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hurtTicks);
        clear_bitmap(db);
        hero.x = 200;
        hero.y = 300;
        hero.hurtTicks = c.hurtTicks;
        hero.state = c.state;
        hero.actionStart = c.actionStart;
        hero.beginFrame();
        hero.draw();
        // The picture covers x 200 to 219 and y 270 to 299, so this point lies in its green part,
        // away from the mark.
        EXPECT_EQ(getpixel(db, 210, 285) != black(), c.drawn);
        EXPECT_EQ(hero.actionStart, c.actionStartAfter);
    }
}

// The position is cut to whole pixels, 100.7 to 100 and 300.9 to 300, with x the left edge and y
// the row just below the feet. Only a strike facing left moves the picture, by the hero's width:
// 100 - 40 = 60.
TEST_F(PlayerDrawTest, FramePlacementAndStrikeOffsetFacingLeft)
{
    TestFrame frame;
    const struct {
        const char* what;
        int state;
        bool facingRight;
        int left;
    } cases[] = {
        {"strike 2 facing left", STATE_ATTACK2, false, 60},
        {"strike 1 facing left", STATE_ATTACK1, false, 60},
        {"strike 3 facing left", STATE_ATTACK3, false, 60},
        {"strike 2 facing right", STATE_ATTACK2, true, 100},
        {"combo window facing left", STATE_COMBO1, false, 100},
        {"standing facing left", STATE_IDLE, false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_bitmap(db);
        hero.x = 100.7f;
        hero.y = 300.9f;
        // Twice the picture's width, so the two cannot be confused: a shift by FRAME_W would put
        // the left edge at 80.
        hero.width = 40;
        hero.state = c.state;
        hero.facingRight = c.facingRight;
        hero.actionStart = 0;
        hero.draw();
        const int top = 300 - FRAME_H;
        // The probes work in pairs, one on the picture's edge and one a pixel beyond it, so a
        // shift of a single pixel either way fails.
        EXPECT_NE(getpixel(db, c.left, 299), black());
        EXPECT_EQ(getpixel(db, c.left - 1, 299), black());
        EXPECT_NE(getpixel(db, c.left + FRAME_W - 1, top), black());
        EXPECT_EQ(getpixel(db, c.left + FRAME_W, top), black());
        EXPECT_EQ(getpixel(db, c.left, 300), black()) << "bottom row is y - 1";
        EXPECT_EQ(getpixel(db, c.left, top - 1), black());
    }
}

// Facing left mirrors the picture sideways and negative gravity turns it upside down,
// independently of each other. The box stays at y 270 to 299 in both gravities.
TEST_F(PlayerDrawTest, FlippedByFacingAndGravity)
{
    TestFrame frame;
    const struct {
        int gravity;
        bool facingRight;
        bool markRight, markBottom;
    } cases[] = {{2, true, false, false}, {2, false, true, false}, {-2, true, false, true}, {-2, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gravity " << c.gravity << " right " << c.facingRight);
        clear_bitmap(db);
        GRAVITY = c.gravity;
        hero.x = 200;
        hero.y = 300;
        hero.state = STATE_IDLE;
        hero.facingRight = c.facingRight;
        hero.draw();
        const int left = 200, top = 300 - FRAME_H;
        for (int right = 0; right < 2; ++right)
            for (int bottom = 0; bottom < 2; ++bottom) {
                // Each probe sits one pixel in from its corner, for example 201 or 218 across,
                // well inside the 5 x 5 mark wherever the flips have put it.
                const int px = right ? left + FRAME_W - 2 : left + 1;
                const int py = bottom ? top + FRAME_H - 2 : top + 1;
                // The loop counters compare with the bools as 0 and 1, so exactly one corner per
                // case expects red and the other three green.
                const bool mark = right == c.markRight && bottom == c.markBottom;
                EXPECT_EQ(getpixel(db, px, py), mark ? red() : green()) << right << bottom;
            }
    }
}

// The position is in pixels of db, not relative to the bars, so the moved case has left and top
// already added in.
struct Probe {
    int x, y;
    int colour; // 0 black, 1 white, 2 red, 3 blue
};

struct HudCase {
    const char* what;
    float health;
    int groove;
    int left, top;
    std::vector<Probe> probes;
};

// Each bar fills from x = 5 to 5 + 3 * value, both ends included: 50 ends at 155, and 100 at 305.
// The length is cut to a whole number, so 33.3 gives 99 and ends at 104. At zero or below nothing
// is filled and the white frame shows at x = 5.
TEST_F(PlayerDrawTest, HealthAndGrooveBars)
{
    const HudCase cases[] = {
        {"half health", 50, 0, 0, 0,
         {{5, 20, 2}, {155, 20, 2}, {155, 10, 2}, {156, 20, 0}, {4, 9, 1}, {306, 31, 1}, {305, 20, 1},
          {100, 50, 0}, {5, 50, 1}}},
        {"full bars", 100, 100, 0, 0,
         {{305, 20, 2}, {306, 20, 1}, {5, 40, 3}, {305, 60, 3}, {306, 50, 1}, {304, 61, 1}}},
        {"no health, half groove", 0, 50, 0, 0, {{6, 20, 0}, {100, 20, 0}, {155, 50, 3}, {156, 50, 0}}},
        {"health below zero", -10, 0, 0, 0, {{6, 20, 0}, {200, 20, 0}, {5, 20, 1}}},
        {"health truncated", 33.3f, 0, 0, 0, {{104, 20, 2}, {105, 20, 0}}},
        {"moved with the camera", 100, 100, 100, 200,
         {{105, 220, 2}, {405, 220, 2}, {406, 220, 1}, {405, 250, 3}, {104, 209, 1}, {50, 220, 0}}},
    };
    // The order has to match the numbers listed at Probe::colour, which index this array.
    const int colours[] = {black(), white(), red(), blue()};
    for (const HudCase& c : cases) {
        SCOPED_TRACE(c.what);
        clear_bitmap(db);
        hero.health = c.health;
        hero.groove = c.groove;
        hero.drawUI(c.left, c.top);
        for (const Probe& p : c.probes)
            EXPECT_EQ(getpixel(db, p.x, p.y), colours[p.colour]) << "at " << p.x << ", " << p.y;
    }
}

} // namespace
