// Neighbour search on a lattice: a box of cells over the space, each holding the vehicles
// inside it, and one more bin for those outside the box. A lookup visits only the cells the
// query sphere's bounding box touches (and the outside bin when that box leaves the lattice),
// so its cost follows the local crowd, not the whole flock.
#pragma once

#include <steer/SimpleVehicle.h>

#include <memory>
#include <vector>

namespace OpenSteer {

class LQProximityDatabase {
public:
    class tokenType {
    public:
        ~tokenType();
        tokenType(const tokenType&) = delete;
        tokenType& operator=(const tokenType&) = delete;

        // Moves the token to the cell of the new position.
        void updateForNewPosition(const Vec3& position);
        // Appends every vehicle within radius of center to results, this token's own included.
        void findNeighbors(const Vec3& center, float radius, AVGroup& results) const;

    private:
        friend class LQProximityDatabase;
        tokenType(LQProximityDatabase& database, SimpleVehicle* vehicle) : database(database), vehicle(vehicle) {}

        LQProximityDatabase& database;
        SimpleVehicle* vehicle;
        Vec3 position;
        int bin = -1; // index into the database's bins; -1 before the first position
        tokenType* previous = nullptr;
        tokenType* next = nullptr;
    };

    LQProximityDatabase(const Vec3& center, const Vec3& dimensions, const Vec3& divisions);
    LQProximityDatabase(const LQProximityDatabase&) = delete;
    LQProximityDatabase& operator=(const LQProximityDatabase&) = delete;

    // A new token for vehicle, not yet in any cell; the caller deletes it, which removes it.
    tokenType* allocateToken(SimpleVehicle* vehicle) { return new tokenType(*this, vehicle); }

    // Cells visited by the last findNeighbors, the outside bin counted as one.
    int lastBinsVisited() const { return binsVisited; }

private:
    int binOf(const Vec3& position) const;
    void link(tokenType& token, int bin);
    void unlink(tokenType& token);
    void find(const Vec3& center, float radius, AVGroup& results) const;

    Vec3 origin;   // the lattice's low corner
    Vec3 size;
    int divX, divY, divZ;
    std::vector<tokenType*> bins; // divX * divY * divZ cells, then the outside bin
    mutable int binsVisited = 0;
};

} // namespace OpenSteer
