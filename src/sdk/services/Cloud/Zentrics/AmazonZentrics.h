#pragma once
// AmazonZentrics: the Zentrics back-end of the cloud data streams (provider AWS). Its records go
// through KinesisFirehoseWrapper: events in batches, user-property records one at a time; the
// open batch is written at once when the application loses focus. Ready once its set-up ran and
// while the stream clients exist.
#include <string>

#include "sdk/services/Cloud/Zentrics/ZentricsClient.h"

namespace Vorlin::Cloud::Sdk::Amazon {

class AmazonZentrics final : public ZentricsClient {
  public:
    static constexpr const char* NAME = "AmazonZentrics";
    static constexpr const char* DATASTORE_KEY = "AmazonZentricsDataStore";

    [[nodiscard]] bool IsReady() override;
    // Set up without the stream clients (their settings are missing), it never becomes ready:
    // the front drops its requests.
    [[nodiscard]] bool IsUnusable() override;
    // Creates the stream clients, runs the client's set-up and has the main-thread executor flush
    // the batch at every focus loss; once.
    void Init() override;

    [[nodiscard]] PROVIDERS provider() const override { return PROVIDERS::AWS; }
    [[nodiscard]] std::string Name() const override { return NAME; }
    [[nodiscard]] std::string DATASTORE() const override { return DATASTORE_KEY; }

  protected:
    void SendFinalEvent(EventTuple eventTuple) override;
    void SendAllUserProperties(CloudProperties userProp) override;
};

}  // namespace Vorlin::Cloud::Sdk::Amazon
