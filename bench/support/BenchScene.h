#pragma once
// What the frame benchmarks share: the view they draw, one frame of play, and
// the timing of single passes on a shared machine.
#include <functional>
#include <vector>

struct BITMAP;
class BasicEnemy;
class GameState;
class Map;

// A level of mixed cells (half tiles in random shapes; among the empty cells
// spikes, kill blocks, invisible tiles and a few health boxes), the camera at
// (1000, 500), the hero in view and twenty enemies of all seven kinds.
void buildMixedScene(GameState& state, Map& map);

// A new enemy at (x, y): kinds 0 to 6 in the order valkyrie, oboeist,
// spitfire, sparkler, fish, disco ball, health monster, then round again.
BasicEnemy* enemyOfKind(int kind, float x, float y);

// One frame of play: the level drawing, the actors and the copy of the
// camera's window to `target`.
void drawOneFrame(GameState& state, Map& map, BITMAP* target);

// Microseconds one call of `pass` takes. The machine is shared, so each pass
// is timed on its own and the quickest passes, the ones nothing else
// interrupted, are compared.
double timeOnePass(const std::function<void()>& pass);
double quickest(const std::vector<double>& samples);
double lowQuartile(std::vector<double> samples);
