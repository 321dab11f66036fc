#pragma once
// New random (version 4) GUIDs from the system's random device, in lower-case hexadecimal:
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (Hyphens) or the 32 digits alone (Digits).
#include <string>

namespace Engine {

enum class GuidFormat { Hyphens, Digits };

[[nodiscard]] std::string NewGuid(GuidFormat format = GuidFormat::Hyphens);

}  // namespace Engine
