// Placeholder translation unit until the SDK's first subsystem lands.
namespace Vorlin {
const char* SdkVersion() {
    return "1.0.0";
}
}  // namespace Vorlin
