#include "sdk/environment/Signature/Encryption.h"

namespace Vorlin::Services::DevTools {

std::string Encryption::Encrypt(std::string_view, double) {
    throw EncryptionException("not available yet");
}
std::string Encryption::Encrypt(std::int32_t score, double timestamp) {
    return Encrypt(std::to_string(score), timestamp);
}
bool Encryption::CheckEncryption(std::string_view, std::string_view, double) {
    return false;
}
bool Encryption::CheckEncryption(std::int32_t, std::string_view, double) {
    return false;
}
std::string Encryption::GetIV(std::int64_t) {
    return {};
}
char Encryption::GetCharFromInt(int) {
    return 'A';
}
double Encryption::GetTimeStamp() {
    return 0;
}
bool Encryption::Init() {
    return false;
}
bool Encryption::Init(const std::filesystem::path&) {
    return false;
}
void Encryption::Configure(std::string_view, std::string_view) {}
bool Encryption::IsConfigured() {
    return false;
}
void Encryption::Reset() {}

}  // namespace Vorlin::Services::DevTools
