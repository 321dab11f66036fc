#pragma once
// GoogleZentrics: the Zentrics back-end of the publish/subscribe topics (provider GCP). Its records
// go through PubSubWrapper, one publish each; it is ready while the uploader holds a token (asking
// may start the uploader's token set-up).
#include <string>

#include "sdk/services/Cloud/Zentrics/ZentricsClient.h"

namespace Vorlin::Cloud::Sdk::Google {

class GoogleZentrics final : public ZentricsClient {
  public:
    static constexpr const char* NAME = "GoogleZentrics";
    static constexpr const char* DATASTORE_KEY = "GoogleZentricsDataStore";

    [[nodiscard]] bool IsReady() override;
    // Without the uploader's settings it never becomes ready: the front drops its requests.
    [[nodiscard]] bool IsUnusable() override;
    // Creates the uploader (starting its token set-up) and runs the client's set-up.
    void Init() override;

    [[nodiscard]] PROVIDERS provider() const override { return PROVIDERS::GCP; }
    [[nodiscard]] std::string Name() const override { return NAME; }
    [[nodiscard]] std::string DATASTORE() const override { return DATASTORE_KEY; }

  protected:
    void SendFinalEvent(EventTuple eventTuple) override;
    void SendAllUserProperties(CloudProperties userProp) override;
};

}  // namespace Vorlin::Cloud::Sdk::Google
