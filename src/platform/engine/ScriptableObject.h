#pragma once
// A settings asset: an object of authored values loaded by path from the resources folder.
#include "platform/engine/Object.h"

namespace Engine {

class ScriptableObject : public Object {
  protected:
    ScriptableObject() = default;
};

}  // namespace Engine
