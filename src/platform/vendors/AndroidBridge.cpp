/*
 * Gives the bridge's desktop answers: arguments are ignored and a default-built object is
 * returned, so chained calls stay null throughout.
 */
#include "platform/vendors/AndroidBridge.h"

namespace Platform {

AndroidJavaObject AndroidJavaObject::GetStatic(std::string_view /*field*/) const {
    return {};
}

AndroidJavaObject AndroidJavaObject::Call(std::string_view /*method*/,
                                          std::string_view /*argument*/) const {
    return {};
}

AndroidJavaClass::AndroidJavaClass(std::string_view className) : className_(className) {}

}  // namespace Platform
