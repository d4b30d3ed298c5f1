// The kit's clock on the performance counter: total and elapsed seconds of real time and of
// simulation time, which here are the same wall-clock time and never pause.
#pragma once

#include <cstdint>

namespace OpenSteer {

class Clock {
public:
    // Starts counting from now; false when the counter cannot be read.
    bool start();
    // Advances to now; false when the counter cannot be read.
    bool update();

    float totalRealTime() const { return static_cast<float>(totalSeconds); }
    float elapsedRealTime() const { return static_cast<float>(elapsedSeconds); }
    float totalSimulationTime() const { return static_cast<float>(totalSeconds); }
    float elapsedSimulationTime() const { return static_cast<float>(elapsedSeconds); }

private:
    std::int64_t frequency = 0;
    std::int64_t startCount = 0;
    std::int64_t lastCount = 0;
    double totalSeconds = 0;
    double elapsedSeconds = 0;
};

} // namespace OpenSteer
