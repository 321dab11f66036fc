#pragma once
// What every timed boost does with its time left outside its own rules: once the boost has
// started on its map, the time left is written to the save when the game is paused, when it
// quits and when the map scene ends, and read again (CheckOfflineBoost) when the game resumes.
// Before its Init nothing is written, so a map that never started cannot overwrite the time.
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class SavedBoostTime : public Engine::Behaviour {
  public:
    // Restarts the boost from the saved time; a used-up time ends it.
    virtual void CheckOfflineBoost() = 0;
    [[nodiscard]] bool initialized() const { return initialized_; }

    void OnApplicationPause(bool paused) override {
        if (!initialized_) {
            return;
        }
        if (paused) {
            SaveRemainingTime();
        } else {
            CheckOfflineBoost();
        }
    }
    void OnApplicationQuit() override {
        if (initialized_) {
            SaveRemainingTime();
        }
    }
    // The map scene ends: the next map restarts the boost from the time left here.
    void OnDestroy() override {
        if (initialized_) {
            SaveRemainingTime();
        }
    }

  protected:
    SavedBoostTime() = default;
    virtual void SaveRemainingTime() const = 0;

    bool initialized_ = false;
};

}  // namespace Dunmere
