// The decoration on the root, with no effect on any value: the background picture, the
// title, 55 small particles drifting inside a 180 by 100 pixel area and falling streaks that
// fade out.
#pragma once

#include <movie/MovieClip.h>

#include <random>
#include <vector>

class MovieDecoration : public MovieClip {
public:
    static constexpr int ParticleCount = 55;
    static constexpr double AreaX = 300;
    static constexpr double AreaY = 4;
    static constexpr double AreaWidth = 180;
    static constexpr double AreaHeight = 100;

    explicit MovieDecoration(std::string name);

    struct Particle {
        double x, y, dx, dy, radius, alpha;
    };
    struct Streak {
        double x, y, speed, length, life; // life runs from 1 down to 0
    };
    const std::vector<Particle>& Particles() const { return particles; }

    void OnEnterFrame() override;
    void Draw(MovieCanvas& canvas) const override;

private:
    Streak NewStreak();

    std::minstd_rand random;
    std::vector<Particle> particles;
    std::vector<Streak> streaks;
};
