// The SDK's tests see the types the program registers: the SDK's registration root runs once,
// before the first test.
#include <gtest/gtest.h>

#include "sdk/SdkTypes.h"

namespace {

class SdkTypesEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override { Vorlin::RegisterSdkTypes(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new SdkTypesEnvironment);

}  // namespace
