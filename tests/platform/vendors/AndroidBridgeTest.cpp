// The desktop's bridge to Android objects: every look-up and call gives a null object, and none
// fails.
#include <gtest/gtest.h>

#include "platform/vendors/AndroidBridge.h"

namespace {

TEST(AndroidBridgeTest, LookUpsAndCallsOnTheDesktopGiveNullObjects) {
    const Platform::AndroidJavaClass player(Platform::AndroidJavaClass::PlayerClassName);
    EXPECT_EQ(player.className(), Platform::AndroidJavaClass::PlayerClassName);
    EXPECT_TRUE(player.IsNull());
    const Platform::AndroidJavaObject activity = player.GetStatic("currentActivity");
    EXPECT_TRUE(activity.IsNull());
    EXPECT_TRUE(activity.Call("getSystemService", "vibrator").IsNull());
    EXPECT_TRUE(Platform::AndroidJavaObject().Call("", "").GetStatic("").IsNull());
}

}  // namespace
