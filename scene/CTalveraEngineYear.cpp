// The year clock: months 0 to 12 that run at the pace of the season they are in, the season
// marks that start the fade of low-capability devices, the cross-fade of the seasonal music and
// season loops, and the timers of the birds.
#include <scene/CTalveraEngine.h>

#include <wildlife/CLakePlugin.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kBirdCalls[4] = {"Spring birds 1.ogg", "Spring birds 2.ogg", "Spring birds 3.ogg",
                                       "Spring birds 4.ogg"};
// No track plays louder than this.
constexpr float kMaxWeight = 0.75f;

} // namespace

float CTalveraEngine::AdvanceYearClock()
{
    const float oldMonth = yearMonth;
    // Each step tests the month the step before it left, so a frame that crosses a season's end
    // takes the next season's step too.
    const auto step = [this](int season) {
        yearMonth = static_cast<float>(yearMonth + frameTimeMs / (seasonLength[season] * 1000.0) * 3.0);
    };
    if (yearMonth <= 2.0f || yearMonth > 11.0f)
        step(0);
    if (yearMonth > 2.0f && yearMonth <= 5.0f)
        step(1);
    if (yearMonth > 5.0f && yearMonth <= 8.0f)
        step(2);
    if (yearMonth > 8.0f && yearMonth <= 11.0f)
        step(3);
    if (yearMonth > 12.0f)
        yearMonth = 0.0f;
    else if (yearMonth < 0.0f)
        yearMonth = 12.0f;
    return oldMonth;
}

float CTalveraEngine::SeasonMark(int season) const
{
    constexpr float kMarkMonths[4] = {3.0f, 5.0f, 9.0f, 11.0f};
    return kMarkMonths[season] - 3.0f / static_cast<float>(seasonLength[season]);
}

void CTalveraEngine::UpdateSeasonMark(float oldMonth)
{
    for (int season = 0; season < 4; ++season) {
        const float mark = SeasonMark(season);
        if (oldMonth < mark && yearMonth >= mark) {
            msSinceMark = 0.0;
            break;
        }
    }
    msSinceMark += frameTimeMs;
}

int CTalveraEngine::MusicSeason(float month) { return (static_cast<int>(month + 1.0f) / 3) % 4; }

void CTalveraEngine::MusicWeights(float month, float& current, float& next)
{
    const float x = (month + 1.0f) * 0.33333334f;
    const float f = x - std::floor(x);
    current = 1.0f;
    next = 0.0f;
    if (f > 0.8f) {
        current = (1.0f - f) * 5.0f;
        next = (f - 0.8f) * 5.0f;
    }
    if (current > kMaxWeight)
        current = kMaxWeight;
    if (next > kMaxWeight)
        next = kMaxWeight;
}

CAudio* CTalveraEngine::Sound(const char* name) const
{
    const auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : found->second;
}

void CTalveraEngine::UpdateMusic()
{
    const int s = MusicSeason(yearMonth);
    const int t = (s + 1) % 4;
    // When the season changes, the tracks of the seasons that are neither current nor next are
    // stopped, so they do not play on at the last weight they were given.
    if (s != musicSeason) {
        for (int other = 0; other < 4; ++other) {
            if (other == s || other == t)
                continue;
            audio.StopSound(music[other], 0);
            audio.StopSound(Sound(kSeasonLoops[other]), 0);
        }
        musicSeason = s;
    }
    float current = 0.0f;
    float next = 0.0f;
    MusicWeights(yearMonth, current, next);
    audio.SetVolume(music[s], current);
    audio.Play(music[s], true);
    audio.SetVolume(Sound(kSeasonLoops[s]), current);
    audio.Play(Sound(kSeasonLoops[s]), true);
    audio.SetVolume(music[t], next);
    audio.Play(music[t], true);
    audio.SetVolume(Sound(kSeasonLoops[t]), next);
    audio.Play(Sound(kSeasonLoops[t]), true);
}

void CTalveraEngine::OnTimer(int id, int param)
{
    const float m = yearMonth;
    switch (id) {
    case kLandingTimer:
        if (m > 4.0f && m < 9.0f) {
            gLakePlugin.landDuck();
            SetTimer(kLandingTimer, 100.0, 0, true);
        }
        break;
    case kDepartureTimer:
        if (m > 9.0f || m < 4.0f) {
            gLakePlugin.releaseDuck();
            SetTimer(kDepartureTimer, 100.0, 0, true);
        }
        break;
    case kBirdCallTimer:
        if (param != -1 && m > 4.0f && m < 7.0f) {
            const int n = std::rand() & 3;
            PlaySound(Sound(kBirdCalls[n]), 1.0f, 0.0f, false);
        }
        SetTimer(kBirdCallTimer, std::rand() % 5000 + 2000, 0, false);
        break;
    default:
        break;
    }
}
