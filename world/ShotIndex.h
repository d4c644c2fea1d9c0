#pragma once
// The hero's shots ordered by where they are across the level, so that each
// enemy is tested only against the shots whose horizontal span meets its
// own: every shot the contact test could find touching it, in list order.
// A tick builds the index once; the shots do not move sideways before it ends.
#include <cstddef>
#include <vector>

class Character;
class Projectile;

class ShotIndex {
public:
    void build(const std::vector<Projectile*>& shots);
    // The list positions, ascending, of the shots whose span across the level
    // meets `actor`'s: any other shot misses it whatever the heights.
    void candidates(const Character& actor, std::vector<size_t>& out) const;

private:
    struct Span {
        float low, high;
        size_t index;
    };
    std::vector<Span> spans;           // by `low`
    std::vector<float> highestSoFar;   // the largest `high` of spans[0..i]
    std::vector<size_t> unplaced;      // shots at no number (NaN): tested always
    size_t shotCount = 0;
};
