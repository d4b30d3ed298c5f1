/*
 * Keeps each positioned token in a doubly linked list headed by its cell's entry in bins, so
 * changing cells takes constant time and no allocation. Positions come in through
 * updateForNewPosition, which relinks a token when its bin index changes; find walks the lists its
 * box overlaps and tests exact distances. Both place points with CellAlong and the same index
 * formula, and must keep agreeing or neighbours are missed. Tokens unlink themselves on
 * destruction, so the database must outlive them.
 */
#include <steer/LQProximityDatabase.h>

#include <algorithm>
#include <cmath>

namespace OpenSteer {
namespace {

int Divisions(float d) { return std::max(1, static_cast<int>(d)); }

// The cell along one axis, or -1 / divisions when outside the lattice.
int CellAlong(float coordinate, float low, float size, int divisions)
{
    const float f = (coordinate - low) / size * static_cast<float>(divisions);
    // Written as a negation so that NaN also lands outside instead of reaching the cast.
    if (!(f >= 0))
        return -1;
    // Compared as float because casting a value too large for int is undefined.
    if (f >= static_cast<float>(divisions))
        return divisions;
    return static_cast<int>(f);
}

} // namespace

LQProximityDatabase::LQProximityDatabase(const Vec3& center, const Vec3& dimensions, const Vec3& divisions)
    : origin(center - dimensions * 0.5f), size(dimensions), divX(Divisions(divisions.x)),
      divY(Divisions(divisions.y)), divZ(Divisions(divisions.z)),
      bins(static_cast<std::size_t>(divX) * divY * divZ + 1, nullptr)
{
}

int LQProximityDatabase::binOf(const Vec3& p) const
{
    const int i = CellAlong(p.x, origin.x, size.x, divX);
    const int j = CellAlong(p.y, origin.y, size.y, divY);
    const int k = CellAlong(p.z, origin.z, size.z, divZ);
    if (i < 0 || i >= divX || j < 0 || j >= divY || k < 0 || k >= divZ)
        return static_cast<int>(bins.size()) - 1;
    // With divisions 4, 2, 3, cell (1, 1, 2) is (1 * 2 + 1) * 3 + 2 = 11; the last cell is 23 and
    // the outside bin 24.
    return (i * divY + j) * divZ + k;
}

void LQProximityDatabase::link(tokenType& token, int bin)
{
    token.bin = bin;
    token.previous = nullptr;
    token.next = bins[bin];
    if (token.next)
        token.next->previous = &token;
    bins[bin] = &token;
}

void LQProximityDatabase::unlink(tokenType& token)
{
    if (token.bin < 0)
        return;
    if (token.previous)
        token.previous->next = token.next;
    else
        bins[token.bin] = token.next;
    if (token.next)
        token.next->previous = token.previous;
    token.previous = token.next = nullptr;
    token.bin = -1;
}

void LQProximityDatabase::find(const Vec3& center, float radius, AVGroup& results) const
{
    const float r2 = radius * radius;
    binsVisited = 0;
    auto collect = [&](const tokenType* t) {
        ++binsVisited;
        for (; t; t = t->next)
            if ((t->position - center).lengthSquared() <= r2)
                results.push_back(t->vehicle);
    };
    const Vec3 low = center - Vec3(radius, radius, radius);
    const Vec3 high = center + Vec3(radius, radius, radius);
    const int i0 = CellAlong(low.x, origin.x, size.x, divX), i1 = CellAlong(high.x, origin.x, size.x, divX);
    const int j0 = CellAlong(low.y, origin.y, size.y, divY), j1 = CellAlong(high.y, origin.y, size.y, divY);
    const int k0 = CellAlong(low.z, origin.z, size.z, divZ), k1 = CellAlong(high.z, origin.z, size.z, divZ);
    // A box edge exactly on the high face counts as leaving, matching binOf, which puts tokens on
    // that face in the outside bin.
    const bool leavesLattice = i0 < 0 || j0 < 0 || k0 < 0 || i1 >= divX || j1 >= divY || k1 >= divZ;
    // A box wholly beyond the high side has i0 = i1 = divX, so the clamped range is empty.
    for (int i = std::max(i0, 0); i <= std::min(i1, divX - 1); ++i)
        for (int j = std::max(j0, 0); j <= std::min(j1, divY - 1); ++j)
            for (int k = std::max(k0, 0); k <= std::min(k1, divZ - 1); ++k)
                collect(bins[(i * divY + j) * divZ + k]);
    if (leavesLattice)
        collect(bins.back());
}

LQProximityDatabase::tokenType::~tokenType() { database.unlink(*this); }

void LQProximityDatabase::tokenType::updateForNewPosition(const Vec3& p)
{
    // Stored even when the bin stays the same, since find tests the exact position.
    position = p;
    const int newBin = database.binOf(p);
    if (newBin == bin)
        return;
    database.unlink(*this);
    database.link(*this, newBin);
}

void LQProximityDatabase::tokenType::findNeighbors(const Vec3& center, float radius, AVGroup& results) const
{
    database.find(center, radius, results);
}

} // namespace OpenSteer
