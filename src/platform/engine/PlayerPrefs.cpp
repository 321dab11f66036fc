/*
 * Forwards each static call to the saved settings of the current runtime and keeps no state of its
 * own.
 */
#include "platform/engine/PlayerPrefs.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SavedSettings.h"

namespace Engine {
namespace {
// Looked up anew on each call, so no reference to the settings outlives the runtime that owns
// them. A runtime has to be present before any of these functions is used.
SavedSettings& Store() {
    return Runtime::Require().savedSettings();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    // The default is copied into a string because the view may not own its text.
    return Store().GetString(key, std::string(defaultValue));
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Save();
}

}  // namespace Engine
