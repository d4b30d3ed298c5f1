// Steps the lake's flock and the martins without drawing and prints the microseconds each
// bird costs per step: 10, 100 and 1,000 birds of each kind, 10,000 steps at 60 steps a
// second, in every scene; the proximity lattice alone at a constant density; then the saver's
// default flock against a 16 ms frame.
#include "../wildlife/tests/DuckModelFolder.h"
#include "../wildlife/tests/LakeFixture.h"
#include "../wildlife/tests/MartinBox.h"
#include "BenchFigure.h"

#include <wildlife/CBird.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <cstdio>

namespace {

constexpr int kSteps = 10000;
constexpr float kStep = 1 / 60.0f;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Microseconds per step of a lake of that scene with geese and mallards, summer all along.
double LakeStep(int scene, int geese, int mallards)
{
    Lake lake(scene, geese, mallards, 1234);
    const auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i)
        lake.plugin.update(i * kStep, kStep);
    return Microseconds(Clock::now() - start) / kSteps;
}

// Microseconds per step of that many martins in the scene-2 box.
double MartinStep(int count)
{
    std::srand(4321);
    CBehaviourSystem martins;
    const D3DVECTOR min{-30, 0, 10}, max{30, 45, 80};
    SetBox(martins, min, max);
    for (int i = 0; i < count; ++i) {
        const D3DVECTOR direction{(std::rand() % 400) * 0.01f - 2, 0, (std::rand() % 400) * 0.01f - 2};
        D3DVECTOR position;
        position.z = RandomStep(min.z, max.z, 0.01f);
        position.y = RandomStep(min.y, max.y, 0.01f);
        position.x = RandomStep(min.x, max.x, 0.01f);
        martins.objects.push_back(new CBird(&position, &direction, 20.0f, 500.0f));
    }
    const auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i)
        martins.Update(1000.0 * kStep);
    return Microseconds(Clock::now() - start) / kSteps;
}

// Microseconds per step of the lattice alone: every vehicle looks up its neighbours within 3
// units, the vehicles spread at the same density (6.4 square units each) whatever their count.
double LatticeStep(int count)
{
    std::srand(99);
    OpenSteer::LQProximityDatabase db(OpenSteer::Vec3(0, 0, 0), OpenSteer::Vec3(80, 80, 80),
                                      OpenSteer::Vec3(20, 1, 20));
    const float side = std::sqrt(6.4f * count);
    std::vector<OpenSteer::SimpleVehicle> vehicles(count);
    std::vector<std::unique_ptr<OpenSteer::LQProximityDatabase::tokenType>> tokens;
    for (auto& v : vehicles) {
        v.setPosition(OpenSteer::Vec3(OpenSteer::frandom2(-side / 2, side / 2), 0,
                                      OpenSteer::frandom2(-side / 2, side / 2)));
        tokens.emplace_back(db.allocateToken(&v));
        tokens.back()->updateForNewPosition(v.position());
    }
    OpenSteer::AVGroup found;
    std::size_t total = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i)
        for (std::size_t k = 0; k < vehicles.size(); ++k) {
            found.clear();
            tokens[k]->findNeighbors(vehicles[k].position(), 3.0f, found);
            total += found.size();
        }
    const double us = Microseconds(Clock::now() - start) / kSteps;
    return total > 0 ? us : 0;
}

} // namespace

int main()
{
    std::printf("microseconds per bird per step (%d steps)\n", kSteps);
    std::printf("%8s %12s %12s %12s %12s %12s\n", "birds", "lake 1", "lake 2", "lake 3", "martins", "lattice");
    for (int count : {10, 100, 1000}) {
        std::printf("%8d", count);
        for (int scene = 1; scene <= 3; ++scene)
            std::printf(" %12.3f", LakeStep(scene, count / 2, count - count / 2) / count);
        std::printf(" %12.3f", MartinStep(count) / count);
        std::printf(" %12.3f\n", LatticeStep(count) / count);
        std::fflush(stdout);
    }
    // The saver's defaults: 4 geese, 4 mallards; the settings program offers 1 martin, 10 here.
    double worst = 0;
    for (int scene = 1; scene <= 3; ++scene)
        worst = std::max(worst, LakeStep(scene, 4, 4));
    const double flock = worst + MartinStep(10);
    std::printf("default flock (4 geese, 4 mallards, 10 martins): %.1f us per step, %.2f %% of a 16 ms frame\n", flock,
                flock / 160.0);
    PrintFigure("flock cost: default flock's share of a 16 ms frame", "<= 1 %", flock / 160.0 <= 1.0, "%.2f %%",
                flock / 160.0);
    return 0;
}
