// Times the shared tile collision for the two actors the game checks most:
// the hero (150 x 150, standing on a floor and running into a wall) and a
// shot (20 x 10 in open air), in a full-size 3072 x 1536 level. Each figure
// is nanoseconds per check and its ratio to a plain read of the cells the
// check scans, measured in the same run.
// No display needed: nothing is drawn and no sound is made.
#include <chrono>
#include <cstdio>
#include <vector>

#include "actors/Character.h"
#include "level/Map.h"


namespace {

const int COLS = 192;
const int ROWS = 96;
const int CALLS = 200000;

class Actor : public Character {
public:
    void draw() const override {}
    void update(Map&) override {}
};

void makeLevel(Map& map)
{
    MAX_LEVEL_WIDTH = COLS * CELL_SIZE;
    MAX_LEVEL_HEIGHT = ROWS * CELL_SIZE;
    map.layout.assign(COLS, std::vector<char>(ROWS, CELL_EMPTY));
    for (int c = 0; c < COLS; ++c)
        for (int r = 0; r < 3; ++r)
            map.layout[c][r] = CELL_TILE;
    for (int r = 3; r < 20; ++r)
        map.layout[60][r] = CELL_TILE; // a wall for the running hero
}

template <typename F>
double bestNanosPerCall(F run)
{
    double best = 1e30;
    for (int repeat = 0; repeat < 5; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CALLS; ++i)
            run();
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        if (took.count() / CALLS < best)
            best = took.count() / CALLS;
    }
    return best;
}

// The cells a check of `a` reads, summed so the compiler keeps the loop.
volatile int g_sink = 0;
void readCells(Map& map, const Character& a)
{
    const int colLeft = static_cast<int>(a.x / 16);
    const int colRight = static_cast<int>((a.x + a.width) / 16);
    const int rowFeet = static_cast<int>((MAX_LEVEL_HEIGHT - a.y) / 16);
    const int rowHead = static_cast<int>((MAX_LEVEL_HEIGHT - a.y + a.height) / 16);
    int sum = 0;
    for (int c = colLeft; c <= colRight; ++c)
        for (int r = rowFeet; r <= rowHead; ++r)
            sum += map.layout[c][r > 0 ? r : 0];
    g_sink = g_sink + sum;
}

void report(const char* what, Map& map, Actor start)
{
    Actor a = start;
    const double check = bestNanosPerCall([&] {
        a = start;
        a.collisionCheck(map);
    });
    Actor b = start;
    const double baseline = bestNanosPerCall([&] {
        b = start;
        readCells(map, b);
    });
    std::printf("%-34s %8.1f ns per check, %5.2f x a plain read of its cells (%.1f ns)\n", what, check,
                check / baseline, baseline);
}

} // namespace

int main()
{
    Map map;
    makeLevel(map);
    GRAVITY = 2;

    Actor hero;
    hero.width = 150;
    hero.height = 150;
    hero.x = 512;
    hero.y = MAX_LEVEL_HEIGHT - 48; // on the floor
    hero.state = STATE_IDLE;
    report("hero standing", map, hero);

    Actor runner = hero;
    runner.x = 60 * 16 - 150 + 6;
    runner.xVel = 15;
    runner.state = STATE_RUN;
    report("hero running into a wall", map, runner);

    Actor shot;
    shot.width = 20;
    shot.height = 10;
    shot.x = 700;
    shot.y = MAX_LEVEL_HEIGHT - 300;
    shot.xVel = 15;
    report("shot in open air", map, shot);
    return 0;
}
