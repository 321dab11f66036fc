/*
 * Forwards category and product lookups to a pair of callbacks held in one shared slot. Install
 * fills the slot, Reset empties it, and the lookups read it afresh on every call, so a replacement
 * takes effect from the next lookup. Failures to start a lookup come back as rejected promises.
 */
#include "sdk/shop/ShopLookup.h"

#include <stdexcept>
#include <utility>

#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::Shop {

namespace {

using Front = ShopLookup::Front;

Front& Installed() {
    return Tools::ProcessState<Front, &ShopLookup::Reset>::Get();
}

std::exception_ptr NotRegistered() {
    return std::make_exception_ptr(std::logic_error(ShopLookup::NOT_REGISTERED));
}

}  // namespace

void ShopLookup::Install(Front front) {
    Installed() = std::move(front);
}

bool ShopLookup::IsInstalled() {
    const Front& front = Installed();
    // Both functions are needed here, yet each lookup tests only its own: with just GetProduct set
    // this is false, while product lookups still go through.
    return front.GetCategory && front.GetProduct;
}

Platform::Promise<ShopCategoryPtr> ShopLookup::GetCategory(
    const std::string& categoryId, bool isAdmin, const Libs::JSON::JSONObjectRef& fallbackJSON,
    const ShopProductPtr& requestingProduct) {
    // A copy, so that a front installing another one while it runs stays alive.
    const CategoryLookup lookup = Installed().GetCategory;
    if (!lookup) {
        return Platform::Promise<ShopCategoryPtr>::Rejected(NotRegistered());
    }
    // A loader that throws before returning its promise becomes a rejection, so callers handle
    // failure in one place.
    try {
        return lookup(categoryId, isAdmin, fallbackJSON, requestingProduct);
    } catch (...) {
        return Platform::Promise<ShopCategoryPtr>::Rejected(std::current_exception());
    }
}

Platform::Promise<ShopProductPtr> ShopLookup::GetProduct(const std::string& categoryId,
                                                         const std::string& productId,
                                                         bool isAdmin) {
    // Copied for the same reason as in GetCategory.
    const ProductLookup lookup = Installed().GetProduct;
    if (!lookup) {
        return Platform::Promise<ShopProductPtr>::Rejected(NotRegistered());
    }
    try {
        return lookup(categoryId, productId, isAdmin);
    } catch (...) {
        return Platform::Promise<ShopProductPtr>::Rejected(std::current_exception());
    }
}

void ShopLookup::Reset() {
    Installed() = Front{};
}

}  // namespace Vorlin::Services::Shop
