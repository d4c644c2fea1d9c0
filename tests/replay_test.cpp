/*
 * Checks the replay text format from parsing to play, and the choice of a level's theme from its
 * file name. A replay is a seed and a list of runs, each a tick count with the keys held for that
 * long; parse() and append() build the list, keysAt() and inputAt() look a tick up in it, and
 * format() writes it out as text that parse() accepts. Bad text or a name that cannot be read must
 * fail with a message saying where or why. The playtest case then runs a whole level twice and
 * compares the two results.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Playtest.h"
#include "app/Replay.h"
#include "tests/support/AllegroTestEnvironment.h"
#include "tests/support/ScopedControls.h"

namespace {

TEST(ReplayTest, ParsesSeedRunsCommentsAndJoinedLetters)
{
    Replay replay;
    std::string error;
    // Letters count in either case and any order, with or without spaces, so "4 R J" and "3 rj"
    // become one run of 7 ticks. The length is then 15 + 7 + 30 + 2 = 54; comments, the blank line
    // and the seed add no ticks.
    ASSERT_TRUE(replay.parse("# a run\nseed 42\n\n15 R   # run right\n4 R J\n3 rj\n30 -\n2 LUDZCS\n", error))
        << error;
    EXPECT_EQ(replay.seed, 42u);
    ASSERT_EQ(replay.runs.size(), 4u) << "\"4 R J\" and \"3 rj\" hold the same keys and merge";
    EXPECT_EQ(replay.runs[0].ticks, 15);
    EXPECT_EQ(replay.runs[0].keys, unsigned(REPLAY_RIGHT));
    EXPECT_EQ(replay.runs[1].ticks, 7);
    EXPECT_EQ(replay.runs[1].keys, unsigned(REPLAY_RIGHT | REPLAY_JUMP));
    EXPECT_EQ(replay.runs[2].keys, 0u);
    EXPECT_EQ(replay.runs[3].keys, unsigned(REPLAY_LEFT | REPLAY_UP | REPLAY_DOWN | REPLAY_ATTACK |
                                            REPLAY_GRAVITY | REPLAY_SHIFT));
    EXPECT_EQ(replay.length(), 54);
}

TEST(ReplayTest, KeysAtWalksTheRunsAndIsEmptyPastTheEnd)
{
    Replay replay;
    std::string error;
    ASSERT_TRUE(replay.parse("2 R\n3 J\n", error));
    // The runs cover ticks 0 to 4, so the two zeros at ticks 5 and 6 lie past the end.
    const unsigned expected[] = {REPLAY_RIGHT, REPLAY_RIGHT, REPLAY_JUMP, REPLAY_JUMP, REPLAY_JUMP, 0, 0};
    for (int tick = 0; tick < 7; ++tick)
        EXPECT_EQ(replay.keysAt(tick), expected[tick]) << "tick " << tick;
}

TEST(ReplayTest, FormatReadsBackToTheSameReplay)
{
    Replay replay;
    replay.seed = 99;
    replay.append(5, 0);
    replay.append(12, REPLAY_RIGHT | REPLAY_JUMP);
    // Holds the same keys as the run before, so it extends that one: 12 + 3 gives the single line
    // "15 R J".
    replay.append(3, REPLAY_RIGHT | REPLAY_JUMP);
    replay.append(1, REPLAY_GRAVITY);
    const std::string text = replay.format();
    EXPECT_EQ(text, "seed 99\n5 -\n15 R J\n1 C\n");
    Replay again;
    std::string error;
    ASSERT_TRUE(again.parse(text, error)) << error;
    EXPECT_EQ(again.format(), text);
}

TEST(ReplayTest, RunsOfTheSameKeysOverAMillionTicksWriteOutAndReadBack)
{
    Replay replay;
    std::string error;
    ASSERT_TRUE(replay.load("tests/fixtures/replays/runs_over_a_million.replay", error)) << error;
    EXPECT_EQ(replay.length(), 2338531);
    EXPECT_EQ(replay.keysAt(2338525), unsigned(REPLAY_RIGHT));
    // Five ticks before the end, so the 0 comes from a run that holds nothing and not from reading
    // past the last run.
    EXPECT_EQ(replay.keysAt(2338526), 0u);
    // Merging has to stop at a million ticks: format() writes a run as one line, and parse()
    // refuses a count such as 2000000, so a longer run could not be read back.
    for (const ReplayRun& run : replay.runs)
        EXPECT_LE(run.ticks, 1000000) << "a run longer than a line may hold";
    Replay again;
    ASSERT_TRUE(again.parse(replay.format(), error)) << error << "\n" << replay.format();
    EXPECT_EQ(again.length(), replay.length());
    EXPECT_EQ(again.format(), replay.format());
}

// The last case passes the limit on the whole replay, not on a line: ten runs of 1000000 and one
// more tick make 10000001.
TEST(ReplayTest, RefusesMalformedLinesAndSaysWhere)
{
    const struct {
        const char* text;
        const char* errorPart;
    } cases[] = {
        {"seed\n", "line 1"},
        {"seed -4\n", "seed"},
        {"seed 99999999999\n", "seed"},
        {"5 R\n0 R\n", "line 2"},
        {"-3 R\n", "tick count"},
        {"ten R\n", "\"ten\""},
        {"5 Q\n", "unknown key \"Q\""},
        {"2000000 R\n", "tick count"},
        {"1000000 R\n1000000 R\n1000000 R\n1000000 R\n1000000 R\n1000000 R\n1000000 R\n1000000 R\n"
         "1000000 R\n1000000 R\n1 L\n",
         "longer"},
    };
    for (const auto& c : cases) {
        Replay replay;
        std::string error;
        EXPECT_FALSE(replay.parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ReplayTest, MissingFileIsAnErrorNamingIt)
{
    Replay replay;
    std::string error;
    EXPECT_FALSE(replay.load("/nonexistent/run.replay", error));
    EXPECT_NE(error.find("/nonexistent/run.replay"), std::string::npos);
}

// A replay name that leads to no file is refused at once: a pipe is not
// waited on, a link to /dev/zero not read until memory runs out.
TEST(ReplayTest, ANameThatIsNoFileIsRefusedSayingWhatItIs)
{
    const struct {
        const char* what;
        int (*make)(const char* path);
        const char* said;
    } cases[] = {
        {"a folder", [](const char* path) { return mkdir(path, 0755); }, "a folder, not a file"},
        {"a pipe", [](const char* path) { return mkfifo(path, 0644); }, "a pipe, not a file"},
        {"a link to /dev/zero", [](const char* path) { return symlink("/dev/zero", path); }, "a device, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, since all three make the same name and mkdir, mkfifo and
        // symlink fail on one that exists.
        ScopedTempCwd cwd;
        ASSERT_EQ(c.make("run.replay"), 0);
        Replay replay;
        std::string error;
        EXPECT_FALSE(replay.load("run.replay", error));
        EXPECT_EQ(error, std::string("cannot read run.replay: ") + c.said);
    }
}

TEST(ReplayTest, ATicksInputHoldsTheHerosActionsOfItsKeys)
{
    Replay replay;
    std::string error;
    ASSERT_TRUE(replay.parse("1 L J C S\n1 R Z U D\n", error)) << error;
    const struct {
        int tick;
        std::vector<Action> held;
    } cases[] = {
        {0, {ACTION_LEFT, ACTION_JUMP, ACTION_GRAVITY, ACTION_LOOK}},
        {1, {ACTION_RIGHT, ACTION_STRIKE, ACTION_UP, ACTION_DOWN}},
        {2, {}},
    };
    for (const auto& c : cases) {
        const TickInput input = replay.inputAt(c.tick);
        // Goes through the actions not held as well, so a letter that sets an extra action fails
        // too.
        for (int action = ACTION_LEFT; action <= ACTION_LOOK; ++action) {
            const bool expected = std::find(c.held.begin(), c.held.end(), action) != c.held.end();
            EXPECT_EQ(input.held(static_cast<Action>(action)), expected)
                << "tick " << c.tick << ", " << actionSettingName(static_cast<Action>(action));
        }
        EXPECT_FALSE(input.editToggle());
        EXPECT_FALSE(input.editorCommand());
    }
}

// A replay names actions, not keys: it plays the same run whatever keys the
// player chose, and writes nothing into key[].
TEST(ReplayTest, PlaysTheSameWithTheKeysRemapped)
{
    Replay replay;
    std::string error;
    ASSERT_TRUE(replay.load(repoPath("tests/fixtures/playtest/win.replay"), error)) << error;
    std::ostringstream out;
    Playtest playtest;
    const PlaytestResult asDesigned = playtest.run(repoPath("tests/fixtures/playtest/walk.lvl"), replay, out);
    // Without a win here, two runs that failed alike would compare equal below and prove nothing.
    ASSERT_EQ(asDesigned.outcome, "won");
    ScopedControls keep;
    for (int action = 0; action < ACTION_COUNT; ++action) {
        // Every action gets the same key, so a replay played through the key table could not tell
        // one action from another.
        controls.keys[action][0] = KEY_F5;
        controls.keys[action][1] = NO_KEY;
    }
    resetInput();
    const PlaytestResult remapped = playtest.run(repoPath("tests/fixtures/playtest/walk.lvl"), replay, out);
    EXPECT_EQ(describe(remapped), describe(asDesigned));
    for (int k = 0; k < KEY_MAX; ++k)
        EXPECT_EQ(key[k], 0) << "key " << k;
}

} // namespace

namespace {

// Only the start of the file name counts, not its folder: "/tmp/x/trance_1.lvl" and
// "tranceparty.lvl" both give 1. A name with no known start, or an empty one, gives 0, the same as
// rock.
TEST(PlaytestThemeTest, LevelFilesGetTheThemeOfTheLevelSelectScreen)
{
    const struct {
        const char* file;
        int theme;
    } cases[] = {
        {"Levels/rock_1.lvl", 0},     {"Levels/rock_2.lvl", 0},         {"Levels/classical_1.lvl", 2},
        {"classical_2.lvl", 2},       {"/tmp/x/trance_1.lvl", 1},       {"Levels/trance_2.lvl", 1},
        {"tranceparty.lvl", 1},       {"tests/fixtures/walk.lvl", 0},   {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(themeForLevel(c.file), c.theme) << c.file;
}

} // namespace
