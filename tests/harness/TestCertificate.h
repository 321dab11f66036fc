#pragma once
// A self-signed TLS certificate for tests' loopback servers: it names the given hosts, is good
// for a day and is its own CA, so a client trusts it by using the certificate file as its CA
// file. Throws std::runtime_error when it cannot be made or written.
#include <filesystem>
#include <string>
#include <vector>

namespace TestHarness {

void WriteSelfSignedCertificate(const std::vector<std::string>& hostNames,
                                const std::filesystem::path& certificateFile,
                                const std::filesystem::path& keyFile);

}  // namespace TestHarness
