#pragma once
// Registers the two Zentrics back-ends with the analytics front: AWS -> AmazonZentrics and
// GCP -> GoogleZentrics. The program's composition root calls it before the front starts (the
// process-wide reset forgets the factories, so a simulated restart registers again).
namespace Vorlin::Cloud::Sdk {

void RegisterZentricsProviders();

}  // namespace Vorlin::Cloud::Sdk
