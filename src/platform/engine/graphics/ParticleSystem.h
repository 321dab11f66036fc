#pragma once
// An effect of particles as a model of state: whether it plays, how far into its cycle it is and
// how many bursts it has fired. Each cycle lasts duration seconds of game time and starts with a
// burst of burstCount particles of startColor; a looping system starts the next cycle, another
// stops at the end of its first. The window draws the bursts; nothing here draws.
//
// It advances in its own Update by the frame's scaled time (Simulate does the work, so that an
// engine pass over every system can drive it instead).
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Color.h"

namespace Engine {

class ParticleSystem : public Behaviour {
  public:
    float duration = 5.0f;
    bool loop = true;
    // Plays when it comes alive, and again each time it is re-enabled; disabling stops it.
    bool playOnAwake = true;
    Color startColor = Color::white();
    int burstCount = 30;

    // Starts a cycle from the beginning, unless it is already playing.
    void Play();
    // Stops and rewinds; the particles already out fade as they would.
    void Stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isStopped() const { return !playing_; }
    // Seconds into the current cycle.
    [[nodiscard]] float time() const { return time_; }
    // Bursts fired since the system was made (one per cycle begun).
    [[nodiscard]] int burstsFired() const { return bursts_; }
    // Advances a playing system by seconds.
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void BeginCycle();

    bool playing_ = false;
    float time_ = 0.0f;
    int bursts_ = 0;
};

}  // namespace Engine
