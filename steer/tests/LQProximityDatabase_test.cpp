// The proximity lattice: a lookup finds every vehicle within the radius (the caller too),
// only those, and visits only the cells the radius reaches.
#include <steer/LQProximityDatabase.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using OpenSteer::LQProximityDatabase;
using OpenSteer::SimpleVehicle;
using OpenSteer::Vec3;

// The lake's lattice: 80 units on a side round the origin, 20 x 1 x 20 cells of 4 units.
struct Lattice : testing::Test {
    LQProximityDatabase db{Vec3(0, 0, 0), Vec3(80, 80, 80), Vec3(20, 1, 20)};
    std::vector<std::unique_ptr<SimpleVehicle>> vehicles;
    std::vector<std::unique_ptr<LQProximityDatabase::tokenType>> tokens;

    LQProximityDatabase::tokenType* Add(const Vec3& p)
    {
        vehicles.push_back(std::make_unique<SimpleVehicle>());
        vehicles.back()->setPosition(p);
        tokens.emplace_back(db.allocateToken(vehicles.back().get()));
        tokens.back()->updateForNewPosition(p);
        return tokens.back().get();
    }
    bool Holds(const OpenSteer::AVGroup& found, int i)
    {
        return std::find(found.begin(), found.end(), vehicles[i].get()) != found.end();
    }
};

TEST_F(Lattice, FindsEveryoneWithinTheRadiusAndTheCallerToo)
{
    auto* self = Add(Vec3(1, 0, 1));
    Add(Vec3(3.9f, 0, 1));   // 2.9 away, in the next cell
    Add(Vec3(1, 0, -1.9f));  // 2.9 away, across the origin's cell border
    Add(Vec3(4.1f, 0, 1));   // 3.1 away
    Add(Vec3(30, 0, 30));    // far
    OpenSteer::AVGroup found;
    self->findNeighbors(Vec3(1, 0, 1), 3.0f, found);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_TRUE(Holds(found, 0));
    EXPECT_TRUE(Holds(found, 1));
    EXPECT_TRUE(Holds(found, 2));
}

TEST_F(Lattice, ALookupVisitsOnlyTheCellsItsRadiusTouches)
{
    // Vehicles in every cell of the lattice.
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 20; ++k)
            Add(Vec3(-38.0f + 4 * i, 0, -38.0f + 4 * k));
    OpenSteer::AVGroup found;
    // A radius of 1 round a cell's centre stays in that cell; the y extent fits the one layer.
    tokens[0]->findNeighbors(Vec3(-38, 0, -38), 1.0f, found);
    EXPECT_EQ(db.lastBinsVisited(), 1);
    EXPECT_EQ(found.size(), 1u);
    // A radius of 3 round a cell corner reaches the four cells that meet there.
    found.clear();
    tokens[0]->findNeighbors(Vec3(0, 0, 0), 3.0f, found);
    EXPECT_EQ(db.lastBinsVisited(), 4);
    EXPECT_EQ(found.size(), 4u);
}

TEST_F(Lattice, VehiclesOutsideTheLatticeAreStillFound)
{
    auto* self = Add(Vec3(39, 0, 39));
    Add(Vec3(41, 0, 39)); // outside the box
    Add(Vec3(39, 50, 39)); // above it, far
    OpenSteer::AVGroup found;
    self->findNeighbors(Vec3(39, 0, 39), 3.0f, found);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(Holds(found, 1));
}

TEST_F(Lattice, MovingAndDeletingTokensKeepTheCellsRight)
{
    auto* self = Add(Vec3(0, 0, 0));
    auto* mover = Add(Vec3(20, 0, 20));
    OpenSteer::AVGroup found;
    self->findNeighbors(Vec3(0, 0, 0), 3.0f, found);
    EXPECT_EQ(found.size(), 1u);
    mover->updateForNewPosition(Vec3(1, 0, 1));
    found.clear();
    self->findNeighbors(Vec3(0, 0, 0), 3.0f, found);
    EXPECT_EQ(found.size(), 2u);
    tokens[1].reset();
    found.clear();
    self->findNeighbors(Vec3(0, 0, 0), 3.0f, found);
    EXPECT_EQ(found.size(), 1u) << "a deleted token leaves its cell";
}

} // namespace
