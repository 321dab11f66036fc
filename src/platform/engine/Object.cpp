/*
 * Gives each object a number and a shared handle, which its destructor nulls for every Ref.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object()
    : handle_(std::make_shared<ObjectHandle>()), instanceId_(nextInstanceId.fetch_add(1)) {
    handle_->object = this;
}

Object::~Object() {
    handle_->object = nullptr;
}

}  // namespace Engine
