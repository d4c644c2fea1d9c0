// The index of the hero's shots finds every shot the contact test would find
// touching an enemy: testing only its candidates, in its order, gives the
// hits, their order and every push and bounce of testing every shot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "actors/Character.h"
#include "actors/Projectile.h"
#include "world/ShotIndex.h"

namespace {

// A hit is kept as places in the lists, not as pointers, so hits found among the originals and
// among their copies can be compared.
struct Hit {
    size_t enemy, shot;
    int contact;
    bool operator==(const Hit& o) const { return enemy == o.enemy && shot == o.shot && contact == o.contact; }
};

using Actors = std::vector<std::unique_ptr<Projectile>>;

// A coordinate mostly on the level, now and then an edge case of floats.
float coordinate(std::mt19937& random, float range)
{
    // Cases 0 to 3 of 40 give a tenth of all coordinates an edge value.
    switch (random() % 40) {
    case 0:
        return NAN;
    case 1:
        return INFINITY;
    case 2:
        return -INFINITY;
    case 3:
        return 1e30f;
    default:
        // Quarter steps are exact in a float: range 600 draws 0 to 2399, which gives 0 to 599.75.
        return static_cast<float>(random() % static_cast<unsigned>(range * 4)) / 4.0f;
    }
}

Actors randomActors(std::mt19937& random, size_t count)
{
    Actors actors;
    for (size_t i = 0; i < count; ++i) {
        auto actor = std::make_unique<Projectile>(coordinate(random, 600), coordinate(random, 300), 0.0f);
        // Widths run from -8 to 40 and heights from -4 to 36, so empty and inside-out boxes come
        // up too.
        actor->width = static_cast<int>(random() % 49) - 8;
        actor->height = static_cast<int>(random() % 41) - 4;
        actor->xVel = static_cast<float>(random() % 7) - 3;
        actors.push_back(std::move(actor));
    }
    return actors;
}

// Deep copies, since a contact test may move the actors it is given: each way of testing needs its
// own set with the same start.
Actors copyOf(const Actors& actors)
{
    Actors copy;
    for (const auto& actor : actors)
        copy.push_back(std::make_unique<Projectile>(*actor));
    return copy;
}

// Borrowed pointers in the owners' order, so a position in this list is also the shot's place in
// the actors.
std::vector<Projectile*> pointers(const Actors& actors)
{
    std::vector<Projectile*> list;
    for (const auto& actor : actors)
        list.push_back(actor.get());
    return list;
}

// Fields compared bit for bit, NaN included.
bool sameActor(const Character& a, const Character& b)
{
    // NaN is unequal even to itself, so it is turned into text; a plain comparison would fail
    // where both ways agree.
    auto bits = [](float f) { return std::isnan(f) ? std::string("nan") : std::to_string(f); };
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.xVel) == bits(b.xVel) &&
           bits(a.yVel) == bits(b.yVel) && a.jumpTicks == b.jumpTicks;
}

TEST(ShotIndex, CandidatesGiveTheHitsOfTestingEveryShot)
{
    std::mt19937 random(4242);
    size_t hitsSeen = 0;
    for (int world = 0; world < 5000; ++world) {
        GRAVITY = random() % 2 ? 2 : -2;
        const Actors enemies = randomActors(random, random() % 30);
        const Actors shots = randomActors(random, random() % 80);
        const Actors indexedEnemies = copyOf(enemies);
        const Actors indexedShots = copyOf(shots);

        // A push from one contact changes what the next pair sees, so both loops must visit
        // enemies, then shots, in the same order.
        std::vector<Hit> everyShot, nearby;
        for (size_t e = 0; e < enemies.size(); ++e)
            for (size_t s = 0; s < shots.size(); ++s)
                if (int contact = contactTest(*enemies[e], *shots[s]); contact != CONTACT_NONE)
                    everyShot.push_back({e, s, contact});

        ShotIndex index;
        // Built once per world, before any contact; later enemies query it after earlier contacts
        // may have moved shots.
        index.build(pointers(indexedShots));
        std::vector<size_t> candidates;
        for (size_t e = 0; e < indexedEnemies.size(); ++e) {
            index.candidates(*indexedEnemies[e], candidates);
            ASSERT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
            for (size_t s : candidates)
                if (int contact = contactTest(*indexedEnemies[e], *indexedShots[s]); contact != CONTACT_NONE)
                    nearby.push_back({e, s, contact});
        }

        ASSERT_TRUE(everyShot == nearby) << "world " << world;
        for (size_t i = 0; i < enemies.size(); ++i)
            ASSERT_TRUE(sameActor(*enemies[i], *indexedEnemies[i])) << "world " << world << ", enemy " << i;
        for (size_t i = 0; i < shots.size(); ++i)
            ASSERT_TRUE(sameActor(*shots[i], *indexedShots[i])) << "world " << world << ", shot " << i;
        hitsSeen += everyShot.size();
    }
    GRAVITY = 2;
    // Over 5000 worlds this asks for more than two hits each on average; without it, two lists
    // that stay empty would pass.
    EXPECT_GT(hitsSeen, 10000u) << "the worlds should be crowded enough to hit often";
}

// A shot far across the level is not a candidate; one that touches only at
// an edge is.
TEST(ShotIndex, OnlyShotsWhoseSpanMeetsTheActorAreCandidates)
{
    // With width 10 the shots span 0-10, 90-100, 100-110, 130-140, 140-150 and 500-510; against
    // 100 to 130, the second and fourth meet it only at an edge.
    Actors shots;
    for (float x : {0.0f, 90.0f, 100.0f, 130.0f, 140.0f, 500.0f}) {
        shots.push_back(std::make_unique<Projectile>(x, 50.0f, 0.0f));
        shots.back()->width = 10;
    }
    ShotIndex index;
    index.build(pointers(shots));
    Projectile enemy(100.0f, 50.0f, 0.0f);
    enemy.width = 30; // spans 100 to 130
    std::vector<size_t> candidates;
    index.candidates(enemy, candidates);
    EXPECT_EQ(candidates, (std::vector<size_t>{1, 2, 3}));
}

} // namespace
