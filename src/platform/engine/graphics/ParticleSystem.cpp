/*
 * Keeps a clock within the current cycle and a running burst count. Update feeds frame time to
 * Simulate, which wraps the clock and counts the new cycles, or stops. Stopping rewinds the clock
 * but keeps the count.
 */
#include "platform/engine/graphics/ParticleSystem.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace Engine {

void ParticleSystem::Play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    time_ = 0.0f;
    BeginCycle();
}

void ParticleSystem::Stop() {
    playing_ = false;
    time_ = 0.0f;
}

void ParticleSystem::BeginCycle() {
    ++bursts_;
}

void ParticleSystem::Simulate(float seconds) {
    if (!playing_ || !(seconds > 0.0f) || !std::isfinite(seconds)) {
        return;
    }
    time_ += seconds;
    if (!(duration > 0.0f)) {
        // A cycle of no length: one burst, then stopped, looping or not.
        Stop();
        return;
    }
    if (time_ < duration) {
        return;
    }
    if (!loop) {
        Stop();
        return;
    }
    // A long step can span several cycles: with duration 5 and time_ 12, cycles is 2, time_
    // becomes 2 and two bursts are added. The cap keeps the value within int range for the cast.
    const float cycles = std::floor(time_ / duration);
    time_ -= cycles * duration;
    bursts_ += static_cast<int>(std::fmin(cycles, 1e6f));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::Update() {
    if (playing_) {  // a stopped system has nothing to simulate
        Simulate(Time::deltaTime());
    }
}

}  // namespace Engine
