#pragma once
// The engine's bridge to Android objects: a class looked up by its Java name, its static fields,
// and methods called on an object that give another object. On the desktop there is no Java side:
// every look-up gives a null object and every call on a null object gives null again, so code
// written for the device runs here unchanged and does nothing. Nothing here throws.
//
//   Platform::AndroidJavaClass player(Platform::AndroidJavaClass::PlayerClassName);
//   auto activity = player.GetStatic("currentActivity");             // null on the desktop
//   auto vibrator = activity.Call("getSystemService", "vibrator");   // null again
//   if (!vibrator.IsNull()) { ... }
#include <string>
#include <string_view>

namespace Platform {

class AndroidJavaObject {
  public:
    // A null object.
    AndroidJavaObject() = default;

    // Whether there is a Java object behind this one (never on the desktop).
    [[nodiscard]] bool IsNull() const { return !present_; }
    // A static object field of this object's class; null when there is none.
    [[nodiscard]] AndroidJavaObject GetStatic(std::string_view field) const;
    // Calls a method with one text argument that gives an object; null when it gives none.
    [[nodiscard]] AndroidJavaObject Call(std::string_view method, std::string_view argument) const;

  private:
    bool present_ = false;
};

class AndroidJavaClass : public AndroidJavaObject {
  public:
    // The Java class of the engine's player, which holds the running activity.
    static constexpr const char* PlayerClassName = "org.vorlin.engine.PlayerActivity";

    // No class.
    AndroidJavaClass() = default;
    // Looks the class up; on the desktop it stays null.
    explicit AndroidJavaClass(std::string_view className);

    [[nodiscard]] const std::string& className() const { return className_; }

  private:
    std::string className_;
};

}  // namespace Platform
