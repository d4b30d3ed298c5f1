// The decoration: a header with a lake at dusk, the title, drifting particles and streaks.
#include "MovieDecoration.h"

#include "MovieLooks.h"

#include <movie/MovieCanvas.h>

#include <algorithm>
#include <cmath>

namespace {

// Animates and paints the window's background. The constructor fills the particles and streaks
// from one random generator, OnEnterFrame moves them by one step per frame, and Draw paints their
// present state without changing it. Particles are kept for good and turn back at the edges of
// their area, while a streak is replaced once it has faded or left the header.
constexpr double HeaderHeight = 108;
constexpr int StreakCount = 14;

double Uniform(std::minstd_rand& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

} // namespace

// The seed is fixed, so the same program starts with the same pattern each time.
MovieDecoration::MovieDecoration(std::string name) : MovieClip(std::move(name)), random(20031)
{
    for (int i = 0; i < ParticleCount; ++i)
        particles.push_back({Uniform(random, 0, AreaWidth), Uniform(random, 0, AreaHeight), Uniform(random, -0.6, 0.6),
                             Uniform(random, -0.4, 0.2), Uniform(random, 0.8, 2.0), Uniform(random, 0.35, 0.9)});
    for (int i = 0; i < StreakCount; ++i) {
        streaks.push_back(NewStreak());
        // A random life spreads the streaks over different stages, so that they do not all fade in
        // the same frame.
        streaks.back().life = Uniform(random, 0, 1);
    }
}

MovieDecoration::Streak MovieDecoration::NewStreak()
{
    return {Uniform(random, 0, 500), Uniform(random, -20, 30), Uniform(random, 2, 5), Uniform(random, 10, 28), 1.0};
}

void MovieDecoration::OnEnterFrame()
{
    for (Particle& p : particles) {
        p.x += p.dx;
        p.y += p.dy;
        // Drift stays inside the area: a particle that leaves it turns back.
        if (p.x < 0 || p.x > AreaWidth)
            p.dx = -p.dx;
        if (p.y < 0 || p.y > AreaHeight)
            p.dy = -p.dy;
        // The clamp follows the turn: from x 0.2 with dx -0.5 the particle reaches -0.3, turns to
        // 0.5 and is put at 0, so it is never drawn outside.
        p.x = std::clamp(p.x, 0.0, AreaWidth);
        p.y = std::clamp(p.y, 0.0, AreaHeight);
    }
    for (Streak& s : streaks) {
        s.y += s.speed;
        // A full life of 1 lasts about 25 frames, unless the streak falls below the header sooner.
        s.life -= 0.04;
        if (s.life <= 0 || s.y > HeaderHeight)
            s = NewStreak();
    }
}

void MovieDecoration::Draw(MovieCanvas& canvas) const
{
    // The background picture: an evening sky over a lake, and a soft floor under the pages.
    canvas.VerticalGradient(0, 0, 500, HeaderHeight * 0.7, {22, 40, 92}, {96, 128, 190});
    canvas.VerticalGradient(0, HeaderHeight * 0.7, 500, HeaderHeight * 0.3, {40, 74, 128}, {18, 36, 80});
    for (int column = 0; column < 500; column += 2) {
        const double t = column / 500.0;
        const double ridge = HeaderHeight * 0.7 - 10 - 9 * std::sin(t * 7.3 + 0.8) - 5 * std::sin(t * 17.0);
        canvas.FillRect(column, ridge, 2, HeaderHeight * 0.7 - ridge, {30, 52, 96});
    }
    canvas.VerticalGradient(0, HeaderHeight, 500, 8, {180, 196, 226}, {255, 255, 255});
    canvas.VerticalGradient(0, 474, 500, 26, {255, 255, 255}, {214, 224, 242});

    // The title.
    MovieTextFormat title;
    title.font = "Century Gothic";
    title.size = 38;
    title.color = MovieLooks::White;
    canvas.Text("Brinmoor", title, 22, 14, 280, 50);
    title.size = 16;
    title.color = {200, 216, 245};
    canvas.Text("settings", title, 26, 60, 200, 24);

    for (const Streak& s : streaks) {
        // The streak fades with its life: 1 gives alpha 140, 0.5 gives 70. The clamp keeps the
        // value within a byte.
        const auto alpha = static_cast<Uint8>(std::clamp(s.life, 0.0, 1.0) * 140);
        // The line runs from the head back up to the tail, slightly to the left, so the streak
        // seems to fall to the right.
        canvas.Line(s.x, s.y, s.x - 2, s.y - s.length, {210, 225, 255, alpha});
    }
    // Each particle a soft glow around a bright core.
    for (const Particle& p : particles) {
        // Particle positions are relative to the area, hence the offset. An alpha of 0.5 gives 30
        // for the glow and 127 for the core.
        canvas.FillCircle(AreaX + p.x, AreaY + p.y, p.radius * 2.2, {255, 244, 200, static_cast<Uint8>(p.alpha * 60)});
        canvas.FillCircle(AreaX + p.x, AreaY + p.y, p.radius, {255, 252, 235, static_cast<Uint8>(p.alpha * 255)});
    }
}
