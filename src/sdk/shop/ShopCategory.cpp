/*
 * Builds a category and its products from JSON, writes them back, and merges later readings into
 * the same object. Init reads the fields, then makes one product per element through NewProduct,
 * which picks the class from the category id. Update and AddProduct keep the product objects
 * already held and pass the new data to them. The views near the end filter, group or sort
 * Products without changing it. Product kinds sit in shared process state, so a kind must be
 * registered before the categories that need it are read.
 */
#include "sdk/shop/ShopCategory.h"

#include <algorithm>
#include <map>
#include <utility>

#include "sdk/shop/ShopProductPack.h"
#include "sdk/shop/ShopRecordFields.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Shop {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONBasedClass;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Libs::JSON::JSONRef;
using Tools::LogSource;
using Tools::ShellLog;

namespace {

// The product kinds registered by the layers above the shop, by category id.
struct ProductKinds {
    // std::less<> lets NewProduct search with a string_view without building a string for it.
    std::map<std::string, ShopCategory::ProductFactory, std::less<>> factories;
};

// SetProductKind writes and NewProduct reads through this one reference, so a registration affects
// products built after it and leaves those already built as they are.
ProductKinds& Kinds() {
    return Tools::ProcessState<ProductKinds>::Get();
}

}  // namespace

// --- Field ---

std::string_view ShopCategory::Field::Letter(TYPE type) {
    switch (type) {
        case TYPE::STRING:
            return "S";
        case TYPE::NUMBER:
            return "N";
        case TYPE::BOOLEAN:
            return "B";
        case TYPE::LIST:
            return "L";
        case TYPE::MAP:
            return "M";
        case TYPE::FILE:
            return "F";
    }
    // Reached only by a value outside the enumeration; it is written as text, which matches the
    // fallback of FromLetter.
    return "S";
}

ShopCategory::Field::TYPE ShopCategory::Field::FromLetter(std::string_view letter) {
    // The letters are compared through Letter, so they are written in one place. A new type must
    // join both the switch and this list, else its letter reads back as STRING.
    for (TYPE type :
         {TYPE::STRING, TYPE::NUMBER, TYPE::BOOLEAN, TYPE::LIST, TYPE::MAP, TYPE::FILE}) {
        if (Letter(type) == letter) {
            return type;
        }
    }
    return TYPE::STRING;
}

void ShopCategory::Field::Init(const JSONObjectRef& json) {
    // Null leaves the field as it was, which for a new one means STRING without a name.
    if (!json) {
        return;
    }
    // A missing type becomes the empty text, which matches no letter and so gives STRING.
    Type = FromLetter(ShopFields::Text(json, "type").value_or(""));
    Name = ShopFields::Text(json, "name");
}

JSONObjectRef ShopCategory::Field::ToJSON() const {
    auto json = JSONObject::Create();
    ShopFields::Add(json, "name", Name);
    json->Add("type", JSONNodeRef(std::string(Letter(Type))));
    return json;
}

// --- the category ---

ShopCategoryPtr ShopCategory::Create(const JSONObjectRef& json) {
    // The shared pointer must exist before Init runs, because Init hands SelfCategory to its
    // products and that is null for an object no shared pointer owns.
    auto category = std::make_shared<ShopCategory>();
    category->Init(json);
    return category;
}

ShopProductPtr ShopCategory::NewProduct(std::string_view categoryId) {
    // Tested before the registry, so a factory registered under this id has no effect.
    if (categoryId == PACKS_CATEGORY) {
        return std::make_shared<ShopProductPack>();
    }
    const ProductKinds& kinds = Kinds();
    if (const auto found = kinds.factories.find(categoryId); found != kinds.factories.end()) {
        // A factory may return null; the plain product below then stands in, so the caller gets an
        // object in every case.
        if (ShopProductPtr product = found->second()) {
            return product;
        }
    }
    return std::make_shared<ShopProduct>();
}

void ShopCategory::SetProductKind(const std::string& categoryId, ProductFactory factory) {
    // An empty factory removes the entry instead of being stored, since calling an empty
    // std::function would throw in NewProduct.
    if (factory) {
        Kinds().factories.insert_or_assign(categoryId, std::move(factory));
    } else {
        Kinds().factories.erase(categoryId);
    }
}

ShopCategoryPtr ShopCategory::SelfCategory() const {
    // lock() gives null when no shared pointer owns the object, where shared_from_this would
    // throw. The const cast is needed because this method is const while products take a mutable
    // category.
    return ShopCategoryPtr(std::static_pointer_cast<ShopCategory>(
        std::const_pointer_cast<JSONNode>(weak_from_this().lock())));
}

void ShopCategory::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    // InitWithProducts calls Init again with an object that has "category_id", so this branch is
    // not taken a second time.
    if (!json->Has("category_id") && json->Has("products")) {
        InitWithProducts(ShopFields::Array(json, "products"));
        return;
    }
    // From here the members take whatever the readers return, whereas Update keeps a held text
    // when the new one is missing.
    CategoryId = ShopFields::Text(json, "category_id");
    IconURL = ShopFields::Text(json, "icon_url");
    NameLocale = ShopFields::Text(json, "name_locale");
    Name = ShopFields::Text(json, "name");
    IsComplete = ShopFields::Flag(json, "is_complete");
    HasAssets = ShopFields::Flag(json, "hasAssets");
    Buyable = ShopFields::Flag(json, "buyable");
    Consommable = ShopFields::Flag(json, "consommable");
    Activable = ShopFields::Flag(json, "activable");
    MultiActivations = ShopFields::Integer(json, "multiActivations");
    MultiOwnership = ShopFields::Flag(json, "multiOwnership");
    Stacked = ShopFields::Flag(json, "stacked");
    IsCustomizable = ShopFields::Flag(json, "isCustomizable");
    InChest = ShopFields::Flag(json, "inChest");

    const JSONNodeRef fields = ShopFields::Member(json, "fields");
    // An absent member or an array replaces the list; a value of another kind leaves the previous
    // fields in place.
    if (fields == nullptr || fields->IsArray()) {
        Fields.clear();
        if (fields != nullptr) {
            for (const JSONNodeRef& element : fields->Children()) {
                auto field = std::make_shared<Field>();
                // An element that is not an object still adds a field with its defaults, so the
                // list has one entry per element.
                field->Init(element.As<JSONObject>());
                Fields.push_back(std::move(field));
            }
        }
    }

    Products.Clear();
    const JSONNodeRef products = ShopFields::Member(json, "products");
    // With "products" of another kind the category ends up empty, and IsComplete keeps the value
    // read above.
    if (products != nullptr && !products->IsArray()) {
        return;
    }
    if (products != nullptr) {
        const ShopCategoryPtr self = SelfCategory();
        const std::string kind = CategoryId.value_or("");
        const std::vector<JSONNodeRef> elements = products->Children();
        Products.Reserve(elements.size());
        for (const JSONNodeRef& element : elements) {
            const auto object = element.As<JSONObject>();
            if (!object) {
                continue;
            }
            // Products without an id share the empty key, so only the first of them is kept.
            const std::string key = ShopFields::Text(object, "product_id").value_or("");
            // Checked before the product is built. Ids a, b, a give two products, and a holds the
            // data of its first element.
            if (Products.Contains(key)) {
                ShellLog::LogWarning(LogSource::Shop, "The category " + kind +
                                                          " lists the product \"" + key +
                                                          "\" twice; the first one is kept");
                continue;
            }
            // The class follows the id of this category, not an id written in the product.
            ShopProductPtr product = NewProduct(kind);
            product->Init(object, self);
            Products.Set(key, std::move(product));
        }
    }
    // Replaces the flag read above: a reading that gets this far counts as complete, even when
    // "products" was absent.
    IsComplete = true;
}

void ShopCategory::InitWithProducts(const JSONArrayRef& productsArray) {
    if (!productsArray || productsArray->Count() == 0) {
        return;
    }
    // Only the first element is asked for its category; the others are not compared with it.
    const JSONObjectRef category =
        ShopFields::Object(productsArray->Get(0).As<JSONObject>(), "category");
    // A copy of the category object, so that the products array put into it stays out of the
    // product's own JSON.
    const JSONObjectRef copy =
        category ? JSONNode::Parse(category->ToString()).As<JSONObject>() : JSONObjectRef();
    // Without an id the copy would be read as a product list again.
    if (!copy || !copy->Has("category_id")) {
        ShellLog::Log(LogSource::Shop, "Failed to parse the category json");
        return;
    }
    copy->Set("products", productsArray);
    Init(copy);
}

JSONObjectRef ShopCategory::ToJSON() const {
    auto json = JSONObject::Create();
    ShopFields::Add(json, "category_id", CategoryId);
    ShopFields::Add(json, "icon_url", IconURL);
    ShopFields::Add(json, "name_locale", NameLocale);
    ShopFields::Add(json, "name", Name);
    auto products = JSONArray::Create();
    for (const auto& [id, product] : Products) {
        // Null entries are left out, so the written array can be shorter than Products.
        if (product) {
            products->Add(product->ToJSON());
        }
    }
    json->Add("products", products);
    json->Add("is_complete", IsComplete);
    json->Add("hasAssets", HasAssets);
    json->Add("buyable", Buyable);
    json->Add("consommable", Consommable);
    json->Add("activable", Activable);
    json->Add("multiActivations", MultiActivations);
    json->Add("multiOwnership", MultiOwnership);
    json->Add("stacked", Stacked);
    json->Add("isCustomizable", IsCustomizable);
    json->Add("inChest", InChest);
    json->Add("fields", Tools::Extensions::JSONExtensions::ConvertIntoJSONArray(Fields));
    return json;
}

std::string ShopCategory::GetPageIndex(std::string_view /*pageIndexKey*/) const {
    return CategoryId.value_or("");
}

bool ShopCategory::IsSame(const JSONRef<JSONBasedClass>& other) const {
    const auto category = other.As<ShopCategory>();
    // Two categories that both lack an id compare as equal, since two empty optionals are equal.
    return category && category->CategoryId == CategoryId;
}

bool ShopCategory::Update(const JSONRef<JSONBasedClass>& other) {
    return Update(other, false);
}

bool ShopCategory::Update(const JSONRef<JSONBasedClass>& other, bool keepUserData) {
    const auto fresh = other.As<ShopCategory>();
    if (!fresh) {
        return false;
    }
    const auto take = [](std::optional<std::string>& mine,
                         const std::optional<std::string>& theirs) {
        // A missing text keeps the held one: the name "Hats" survives an update that carries no
        // name.
        if (theirs) {
            mine = theirs;
        }
    };
    take(CategoryId, fresh->CategoryId);
    take(IconURL, fresh->IconURL);
    take(NameLocale, fresh->NameLocale);
    take(Name, fresh->Name);
    // Flags and numbers have no missing state, so they are copied every time.
    HasAssets = fresh->HasAssets;
    Buyable = fresh->Buyable;
    Consommable = fresh->Consommable;
    Activable = fresh->Activable;
    MultiActivations = fresh->MultiActivations;
    MultiOwnership = fresh->MultiOwnership;
    Stacked = fresh->Stacked;
    IsCustomizable = fresh->IsCustomizable;
    InChest = fresh->InChest;
    // The list is copied, but both categories then refer to the same Field objects.
    Fields = fresh->Fields;
    if (fresh.get() != this) {
        for (const auto& [id, product] : fresh->Products) {
            // A product new to this category is moved here by AddProduct and now names this
            // category as its own. Products held here but absent from the fresh category stay.
            AddProduct(product, keepUserData);
        }
    }
    return true;
}

bool ShopCategory::AddProduct(const ShopProductPtr& shopProduct, bool keepUserData) {
    if (!shopProduct) {
        return false;
    }
    const std::string key = shopProduct->ProductId.value_or("");
    if (const ShopProductPtr* held = Products.Find(key)) {
        if (held->get() == shopProduct.get()) {
            return false;
        }
        // The held object takes the new data and the passed one is not stored, so callers should
        // go on with the held product.
        return (*held)->Update(shopProduct, keepUserData);
    }
    // The product lives here from now on, whichever category object it was read with.
    if (const ShopCategoryPtr self = SelfCategory()) {
        shopProduct->SetCategory(self);
    }
    Products.Set(key, shopProduct);
    return true;
}

void ShopCategory::AddCompletedLevel(LEVELS level) {
    // Keeps each level in the list at most once, however often it is reported.
    if (!IsLevelComplete(level)) {
        CompleteLevels.push_back(level);
    }
}

bool ShopCategory::IsLevelComplete(LEVELS level) const {
    return std::find(CompleteLevels.begin(), CompleteLevels.end(), level) != CompleteLevels.end();
}

// --- product views ---

std::vector<ShopProductPtr> ShopCategory::GetActiveProducts() const {
    // Follows the order of Products, which matters to callers that take the first active product.
    std::vector<ShopProductPtr> active;
    for (const auto& [id, product] : Products) {
        if (product && product->Activated) {
            active.push_back(product);
        }
    }
    return active;
}

namespace {

// Null products are skipped before keep is called, so the predicates can take a reference. The
// result keeps the ids and the order of the source.
template <class Keep>
ProductMap Select(const ProductMap& products, Keep keep) {
    ProductMap selected;
    for (const auto& [id, product] : products) {
        if (product && keep(*product)) {
            selected.Set(id, product);
        }
    }
    return selected;
}

}  // namespace

ProductMap ShopCategory::GetOwnedProducts() const {
    return Select(Products, [](const ShopProduct& product) { return product.Quantity > 0; });
}

ProductMap ShopCategory::ExtractLevel(LEVELS level) const {
    return Select(Products, [level](const ShopProduct& product) { return product.Level == level; });
}

ProductMap ShopCategory::ExtractTag(const std::string& tag) const {
    // The tag can be captured by reference because Select finishes before this method returns.
    return Select(Products, [&tag](const ShopProduct& product) {
        return std::find(product.Tags.begin(), product.Tags.end(), tag) != product.Tags.end();
    });
}

InsertionMap<ProductMap> ShopCategory::GroupByTag() const {
    InsertionMap<ProductMap> groups;
    for (const auto& [id, product] : Products) {
        if (!product) {
            continue;
        }
        // A product tagged "red" and "new" goes into both groups; one without tags appears in
        // none.
        for (const std::string& tag : product->Tags) {
            ProductMap* group = groups.Find(tag);
            if (!group) {
                groups.Set(tag, ProductMap());
                // Looked up again after Set so that the product goes into the group stored in the
                // map, not into a copy.
                group = groups.Find(tag);
            }
            group->Set(id, product);
        }
    }
    return groups;
}

std::vector<ShopProductPtr> ShopCategory::GetOrderedProducts() const {
    // The sort keys are made once, not at every comparison.
    std::vector<std::pair<ShopProduct::SortKey, ShopProductPtr>> keyed;
    keyed.reserve(Products.size());
    for (const auto& [id, product] : Products) {
        if (product) {
            keyed.emplace_back(product->GetSortKey(), product);
        }
    }
    // A stable sort keeps products with equal keys in the order of Products, so the result does
    // not vary between calls.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShopProductPtr> ordered;
    ordered.reserve(keyed.size());
    for (auto& [key, product] : keyed) {
        ordered.push_back(std::move(product));
    }
    return ordered;
}

}  // namespace Vorlin::Services::Shop
