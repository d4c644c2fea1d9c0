// The hero's combat: the contact test shared with the enemies, the combo of
// three strikes timed from their first drawing, and the air shots.
#include <gtest/gtest.h>

#include "actors/Projectile.h"
#include "tests/actors_support.h"

using namespace actors_test;

namespace {

// The shots in the global `projectiles` list are owned through raw pointers, so each is deleted
// before the list is cleared. Clearing first would leak them, and deleting alone would leave
// dangling pointers for the next tick or test.
void deleteShots()
{
    for (Projectile* p : projectiles)
        delete p;
    projectiles.clear();
}

// ---------------------------------------------------------------------------
// Contact test

struct BoxPlace {
    // `x` is the left edge and `y` the feet, so a box covers y - h to y. {110, 151, 20, 30}
    // reaches from 121 down to 151.
    float x, y;
    int w, h;
};

// One row gives the gravity and the other box, then what the test must return and leave behind.
// The sign of `gravity` says which way is down: turning it negative swaps CONTACT_HEAD with
// CONTACT_FEET and flips the vertical bounce, while the sideways push and the final `y` stay the
// same.
struct ContactCase {
    const char* what;
    int gravity;
    BoxPlace other;
    int result;
    float otherXVel, selfXVel, otherYVel;
    int otherJumpTicks;
    float otherY;
};

// `self` is 40 x 50 at x = 100 with its feet at 200: top 150, left 100,
// right 140. Before each test `other` moves with xVel 1, yVel 3 and
// jumpTicks 0, `self` with xVel 2.
TEST(ContactTest, TableOfBoxPairs)
{
    SavedLevelGlobals saved;
    // A contact on the top or bottom adds 20 to the sideways speeds: in the first row `other` goes
    // from 1 to 21 and `self` from 2 to -18. A contact at the side replaces them with 20 and -20
    // instead. `other` is also moved flush: feet on the top at 150, or its own top at the feet of
    // `self`, 200 + 30 = 230. Equal left edges push `other` to the left, hence -19 for identical
    // boxes.
    const ContactCase cases[] = {
        {"on the top from one pixel", 2, {110, 151, 20, 30}, CONTACT_HEAD, 21, -18, -10, 5, 150},
        {"on the top by less than a pixel", 2, {110, 150.5f, 20, 30}, CONTACT_NONE, 1, 2, 3, 0, 150.5f},
        {"resting on the top exactly", 2, {110, 150, 20, 30}, CONTACT_NONE, 1, 2, 3, 0, 150},
        {"on the top, reversed", -2, {110, 151, 20, 30}, CONTACT_FEET, 21, -18, 10, 5, 150},
        {"on the top from the left", 2, {90, 160, 20, 30}, CONTACT_HEAD, -19, 22, -10, 5, 150},
        {"on the bottom", 2, {110, 215, 20, 30}, CONTACT_FEET, 21, -18, 10, 5, 230},
        {"on the bottom from the left", 2, {90, 215, 20, 30}, CONTACT_FEET, -19, 22, 10, 5, 230},
        {"on the bottom, reversed", -2, {110, 215, 20, 30}, CONTACT_HEAD, 21, -18, -10, 5, 230},
        {"across the left edge", 2, {85, 190, 20, 20}, CONTACT_LEFT, -20, 20, 3, 0, 190},
        {"across the right edge", 2, {130, 190, 20, 20}, CONTACT_RIGHT, 20, -20, 3, 0, 190},
        {"across the right edge, reversed", -2, {130, 190, 20, 20}, CONTACT_RIGHT, 20, -20, 3, 0, 190},
        {"identical boxes", 2, {100, 200, 40, 50}, CONTACT_HEAD, -19, 22, -10, 5, 150},
        {"identical boxes, reversed", -2, {100, 200, 40, 50}, CONTACT_FEET, -19, 22, 10, 5, 150},
        {"wider on both sides, beside", 2, {80, 190, 80, 20}, CONTACT_LEFT, -20, 20, 3, 0, 190},
        {"wider on both sides, on the top", 2, {80, 160, 80, 20}, CONTACT_LEFT, -20, 20, 3, 0, 160},
        {"touching the left edge", 2, {80, 190, 20, 20}, CONTACT_LEFT, -20, 20, 3, 0, 190},
        {"touching the right edge", 2, {140, 190, 20, 20}, CONTACT_RIGHT, 20, -20, 3, 0, 190},
        {"touching the right edge near the top", 2, {140, 160, 20, 20}, CONTACT_RIGHT, 20, -20, 3, 0, 160},
        {"touching the left edge near the top", 2, {80, 160, 20, 20}, CONTACT_LEFT, -20, 20, 3, 0, 160},
        {"far to the right", 2, {300, 190, 20, 20}, CONTACT_NONE, 1, 2, 3, 0, 190},
        {"just above", 2, {110, 140, 20, 20}, CONTACT_NONE, 1, 2, 3, 0, 140},
        {"beside, below the feet", 2, {80, 230, 20, 20}, CONTACT_NONE, 1, 2, 3, 0, 230},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The contact test takes the direction of gravity from this global, not from an argument,
        // so it has to be set before the call in each row.
        GRAVITY = c.gravity;
        Box self(100, 200, 40, 50);
        Box other(c.other.x, c.other.y, c.other.w, c.other.h);
        self.xVel = 2;
        other.xVel = 1;
        other.yVel = 3;
        EXPECT_EQ(contactTest(self, other), c.result);
        EXPECT_FLOAT_EQ(other.xVel, c.otherXVel);
        EXPECT_FLOAT_EQ(self.xVel, c.selfXVel);
        EXPECT_FLOAT_EQ(other.yVel, c.otherYVel);
        EXPECT_EQ(other.jumpTicks, c.otherJumpTicks);
        EXPECT_FLOAT_EQ(other.y, c.otherY);
        // Only `y` of the other box may be corrected. Its `x`, and the place and vertical speed of
        // `self`, must come through a contact untouched.
        EXPECT_FLOAT_EQ(other.x, c.other.x);
        EXPECT_FLOAT_EQ(self.x, 100);
        EXPECT_FLOAT_EQ(self.y, 200);
        EXPECT_FLOAT_EQ(self.yVel, 0);
    }
}

// The same boxes as the "across the right edge" row, with the hero in the role of `self`. Both
// start without the speeds of the table and still end at 20 and -20, because a side contact sets
// the speeds rather than adding to them.
TEST(ContactTest, HeroUsesTheSharedTest)
{
    SavedLevelGlobals saved;
    GRAVITY = 2;
    Player hero;
    hero.x = 100;
    hero.y = 200;
    hero.width = 40;
    hero.height = 50;
    Box shot(130, 190, 20, 20);
    EXPECT_EQ(hero.checkCollision(shot), CONTACT_RIGHT);
    EXPECT_FLOAT_EQ(hero.xVel, -20) << "knocked back away from the shot";
    EXPECT_FLOAT_EQ(shot.xVel, 20);
}

// ---------------------------------------------------------------------------
// Strikes

// A hero standing on a floor; each hundredth of a second it is drawn and
// then runs one tick, as the level loop does when frames and ticks alternate.
class ComboTest : public ::testing::Test {
protected:
    SavedLevelGlobals saved;
    SoundLog sounds;
    Map map;
    Player hero;

    // Tests with a table also call this directly to start each row afresh, so it must reset
    // everything a row can change in the hero, the keys and the key latch. It leaves the sound log
    // and the shots alone; rows that check those clear them themselves.
    void SetUp() override
    {
        resetInput();
        GRAVITY = 2;
        g_levelEdit = 0;
        // This latch remembers that the attack key was already down. Left set from an earlier row,
        // it would swallow the first press of the next.
        commaHeldDown = false;
        map = openLevel(40, 30, 2);
        hero = Player();
        hero.width = 48;
        hero.height = 64;
        hero.x = 200;
        hero.y = 448;
    }
    void TearDown() override
    {
        resetInput();
        // `projectiles` outlives the fixture, so shots left here would be counted by the next
        // test.
        deleteShots();
    }

    // The clock is set first because both the frame and the tick work by it. The frame comes
    // before the tick, so a phase begun in one tick is first drawn at the next hundredth, and its
    // time runs from there.
    void frameAndTick(int now)
    {
        g_hSecCounter = now;
        hero.beginFrame();
        playerTick(hero, map);
    }
};

struct Press {
    int from, to; // Z held at these hundredths, inclusive
};

// `at` is the hundredth of the tick after which the hero was first seen in `state`.
struct Transition {
    int at, state;
    bool operator==(const Transition& o) const { return at == o.at && state == o.state; }
};

// Lets a failed comparison print the transitions readably. It sits in the same namespace as
// `Transition` so that GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Transition& t)
{
    return os << "{" << t.at << ", " << t.state << "}";
}

struct ComboCase {
    const char* what;
    std::vector<Press> presses;
    std::vector<Transition> transitions;
    std::vector<int> sounds;
};

// Each phase is first drawn one hundredth after it begins. The first strike starts at 100, is
// drawn at 101 and ends 46 later at 147; its window is drawn at 148 and closes 11 later at 159.
// The second strike lasts 41 from its drawing (151 to 192) and the third 36 (196 to 232), with no
// window after it.
TEST_F(ComboTest, PhasesCountFromTheFirstFrameShowingThem)
{
    const int S1 = SFX_MELEE_HIT1, S2 = SFX_MELEE_HIT2, S3 = SFX_MELEE_HIT3;
    const ComboCase cases[] = {
        {"Z held: one strike",
         {{100, 300}},
         {{100, STATE_ATTACK1}, {147, STATE_COMBO1}, {159, STATE_IDLE}},
         {S1}},
        {"full combo",
         {{100, 100}, {150, 150}, {195, 196}},
         {{100, STATE_ATTACK1}, {147, STATE_COMBO1}, {150, STATE_ATTACK2}, {192, STATE_COMBO2},
          {195, STATE_ATTACK3}, {232, STATE_IDLE}},
         {S1, S2, S3}},
        // The press is read before the window's timer in the same tick, so
        // the tick on which the window would close still takes it.
        {"second press on the window's last tick",
         {{100, 100}, {159, 159}},
         {{100, STATE_ATTACK1}, {147, STATE_COMBO1}, {159, STATE_ATTACK2}, {201, STATE_COMBO2}, {213, STATE_IDLE}},
         {S1, S2}},
        {"second press just after the window starts over",
         {{100, 100}, {160, 160}},
         {{100, STATE_ATTACK1}, {147, STATE_COMBO1}, {159, STATE_IDLE}, {160, STATE_ATTACK1}, {207, STATE_COMBO1},
          {219, STATE_IDLE}},
         {S1, S1}},
        {"a press during the strike does nothing",
         {{100, 100}, {120, 125}},
         {{100, STATE_ATTACK1}, {147, STATE_COMBO1}, {159, STATE_IDLE}},
         {S1}},
        {"held from the strike into the window does not strike again",
         {{100, 150}},
         {{100, STATE_ATTACK1}, {147, STATE_COMBO1}, {159, STATE_IDLE}},
         {S1}},
        {"a late press starts over",
         {{100, 100}, {170, 170}},
         {{100, STATE_ATTACK1}, {147, STATE_COMBO1}, {159, STATE_IDLE}, {170, STATE_ATTACK1}, {217, STATE_COMBO1},
          {229, STATE_IDLE}},
         {S1, S1}},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SoundLog::played().clear();
        std::vector<Transition> seen;
        // Ten ticks of standing precede the first press at 100; a change of state in them would
        // show up as an extra entry in `seen`.
        for (int now = 90; now <= 300; ++now) {
            bool z = false;
            for (const Press& p : c.presses)
                z = z || (now >= p.from && now <= p.to);
            hold(ACTION_STRIKE, z);
            // Read just before the tick, so an entry marks a difference between two ticks. Two
            // changes within one tick would appear as a single transition.
            const int before = hero.state;
            frameAndTick(now);
            if (hero.state != before)
                seen.push_back({now, hero.state});
        }
        EXPECT_EQ(seen, c.transitions);
        EXPECT_EQ(SoundLog::played(), c.sounds);
    }
}

TEST_F(ComboTest, StrikeStartEndsTheTick)
{
    // The strike begins after the move, before the phase timers; the hero
    // was standing, so nothing else changes.
    hold(ACTION_STRIKE);
    g_hSecCounter = 500;
    playerTick(hero, map);
    EXPECT_EQ(hero.state, STATE_ATTACK1);
    // -1 marks a phase that no frame has shown yet, and `beginFrame` has not run in this test.
    EXPECT_EQ(hero.actionStart, -1);
    EXPECT_TRUE(commaHeldDown);
    // Undrawn, the phase never ends, however long it waits.
    g_hSecCounter = 5000;
    playerTick(hero, map);
    EXPECT_EQ(hero.state, STATE_ATTACK1);
}

TEST_F(ComboTest, RunningInTheWindowEndsTheCombo)
{
    hold(ACTION_STRIKE);
    frameAndTick(100);
    hold(ACTION_STRIKE, false);
    int now = 101;
    // The window is due at 147; the bound of 200 makes a hero that never reaches it fail the check
    // below instead of looping forever.
    while (hero.state != STATE_COMBO1 && now < 200)
        frameAndTick(now++);
    ASSERT_EQ(hero.state, STATE_COMBO1);
    // The run begins at 148, well before the window would close at 159, so it is the running that
    // ends the combo and not the timer.
    hold(ACTION_RIGHT);
    frameAndTick(now++);
    EXPECT_EQ(hero.state, STATE_RUN);
    hold(ACTION_RIGHT, false);
    hold(ACTION_STRIKE);
    // At 149 the window would still have been open, so without the run in between this press would
    // have given STATE_ATTACK2.
    frameAndTick(now++);
    EXPECT_EQ(hero.state, STATE_ATTACK1) << "a fresh combo, not the second strike";
}

TEST_F(ComboTest, JumpingEndsTheStrike)
{
    hold(ACTION_STRIKE);
    frameAndTick(100);
    ASSERT_EQ(hero.state, STATE_ATTACK1);
    hold(ACTION_STRIKE, false);
    hold(ACTION_JUMP);
    // The strike would last until 147, so at 101 only the jump can have ended it.
    frameAndTick(101);
    EXPECT_EQ(hero.state, STATE_AIRBORNE);
    EXPECT_FLOAT_EQ(hero.yVel, -26);
    EXPECT_FALSE(hero.isAttacking());
}

TEST_F(ComboTest, EditModeIgnoresTheAttackKey)
{
    g_levelEdit = 1;
    // The latch starts set so that the last checks show the tick clearing it in edit mode even
    // while the key is down.
    commaHeldDown = true;
    hold(ACTION_STRIKE);
    frameAndTick(100);
    EXPECT_EQ(hero.state, STATE_IDLE);
    EXPECT_FALSE(commaHeldDown);
    EXPECT_TRUE(SoundLog::played().empty());
}

// ---------------------------------------------------------------------------
// Shots

// The hero in open air, so it is airborne after every tile check.
class ShotTest : public ComboTest {
protected:
    // The base set-up must run first, since it builds the floor and the standing hero that the
    // lines after it replace.
    void SetUp() override
    {
        ComboTest::SetUp();
        map = openLevel(40, 30, 0);
        hero.y = 300;
        hero.height = 65; // half of it truncates to 32
    }
};

TEST_F(ShotTest, ShotsCostFiveGrooveAndNeedMoreThanFive)
{
    const struct {
        int groove, shots, grooveAfter;
    } cases[] = {{5, 0, 5}, {6, 1, 1}, {0, 0, 0}, {100, 1, 95}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groove);
        SetUp();
        deleteShots();
        SoundLog::played().clear();
        hero.groove = c.groove;
        hold(ACTION_STRIKE);
        // Five ticks with the key held still fire at most one shot: a groove of 100 ends at 95,
        // not 75. A groove of 5 is refused, while 6 pays 5 and keeps 1.
        for (int t = 0; t < 5; ++t)
            playerTick(hero, map);
        EXPECT_EQ(static_cast<int>(projectiles.size()), c.shots);
        EXPECT_EQ(hero.groove, c.grooveAfter);
        EXPECT_EQ(sounds.count(SFX_SHOT), c.shots);
        EXPECT_EQ(hero.state, STATE_AIRBORNE) << "no strike in the air";
        resetInput();
    }
}

TEST_F(ShotTest, ShotLeavesTheLeadingEdgeAtHalfHeight)
{
    const struct {
        bool facingRight;
        float xVel; // the hero's, so the launch point moves with it
        float speed;
        bool leftEdge;
    } cases[] = {{true, 0, 15, false}, {false, 0, -15, true}, {true, 3, 15, false}, {false, -3, -15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facingRight);
        SetUp();
        deleteShots();
        hero.facingRight = c.facingRight;
        // For a wanted speed of 3 the hero starts at 5, and the tick's braking by 0.6 brings it
        // back to 3.
        hero.xVel = c.xVel / 0.6f; // one brake leaves c.xVel
        hold(ACTION_STRIKE);
        g_hSecCounter = 321;
        playerTick(hero, map);
        ASSERT_EQ(projectiles.size(), 1u);
        const Projectile& shot = *projectiles[0];
        // Compared with the hero's place after the tick, so the shot must start from where the
        // move has taken him. Its speed stays 15 either way: the hero's own speed is not added.
        EXPECT_FLOAT_EQ(shot.x, c.leftEdge ? hero.x : hero.x + 48);
        EXPECT_FLOAT_EQ(shot.y, hero.y - 32);
        EXPECT_FLOAT_EQ(shot.xVel, c.speed);
        EXPECT_EQ(shot.facingRight, c.facingRight);
        EXPECT_EQ(shot.state, STATE_ATTACK1);
        EXPECT_EQ(shot.animStart, 321);
        resetInput();
    }
}

TEST_F(ShotTest, HeldKeyFiresOnceAndAReleaseRearms)
{
    hold(ACTION_STRIKE);
    for (int t = 0; t < 4; ++t)
        playerTick(hero, map);
    EXPECT_EQ(projectiles.size(), 1u);
    hold(ACTION_STRIKE, false);
    // The latch is cleared by a tick that sees the key up, so releasing and pressing again without
    // this tick would not fire.
    playerTick(hero, map);
    EXPECT_FALSE(commaHeldDown);
    hold(ACTION_STRIKE);
    playerTick(hero, map);
    EXPECT_EQ(projectiles.size(), 2u);
    // Two shots at 5 each from the 100 a new hero starts with; the ticks with the key merely held
    // cost nothing.
    EXPECT_EQ(hero.groove, 90);
}

} // namespace
