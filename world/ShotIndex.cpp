#include "world/ShotIndex.h"

#include <algorithm>
#include <cmath>

#include "actors/Projectile.h"

namespace {

// The span the contact test sees: from the left edge to the left edge plus
// the width, in the same float arithmetic, whichever way round they lie.
void spanOf(const Character& actor, float& low, float& high)
{
    const float left = actor.x;
    const float right = actor.x + actor.width;
    low = std::min(left, right);
    high = std::max(left, right);
}

} // namespace

void ShotIndex::build(const std::vector<Projectile*>& shots)
{
    spans.clear();
    highestSoFar.clear();
    unplaced.clear();
    shotCount = shots.size();
    for (size_t i = 0; i < shots.size(); ++i) {
        float low, high;
        spanOf(*shots[i], low, high);
        if (std::isnan(low) || std::isnan(high))
            unplaced.push_back(i);
        else
            spans.push_back({low, high, i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.low < b.low; });
    float highest = -INFINITY;
    for (const Span& span : spans) {
        highest = std::max(highest, span.high);
        highestSoFar.push_back(highest);
    }
}

// The spans that start at or before the actor's right end and, among them,
// from the first one whose running highest end reaches its left end on: no
// arithmetic on the edges, so no rounding can lose a shot.
void ShotIndex::candidates(const Character& actor, std::vector<size_t>& out) const
{
    out.clear();
    float low, high;
    spanOf(actor, low, high);
    if (std::isnan(low) || std::isnan(high)) {
        for (size_t i = 0; i < shotCount; ++i)
            out.push_back(i);
        return;
    }
    const size_t first = static_cast<size_t>(
        std::lower_bound(highestSoFar.begin(), highestSoFar.end(), low) - highestSoFar.begin());
    for (size_t i = first; i < spans.size() && spans[i].low <= high; ++i)
        if (spans[i].high >= low)
            out.push_back(spans[i].index);
    out.insert(out.end(), unplaced.begin(), unplaced.end());
    std::sort(out.begin(), out.end());
}
