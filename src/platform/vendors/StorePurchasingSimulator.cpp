/*
 * Simulates a purchase store whose pending and owned transactions are kept in a JSON file. Calls
 * go to a shared Core, which queues its answers with a delay and reports them to a weakly held
 * listener. A successful purchase becomes a pending transaction, is saved and then delivered;
 * finishing it removes it and, unless it is a consumable, records it as owned. Initialisation must
 * succeed before a purchase is accepted, and it delivers the pending transactions again. A session
 * number tells current answers from those left by an earlier Initialize.
 */
#include "platform/vendors/StorePurchasingSimulator.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/util/Base64.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/vendors/FrameQueue.h"

namespace Platform {
namespace {

constexpr const char* kLogPrefix = "[StorePurchasingSimulator] ";

void Log(const std::string& message) {
    Engine::Debug::Log(kLogPrefix + message);
}

void Warn(const std::string& message) {
    Engine::Debug::LogWarning(kLogPrefix + message);
}

// An empty result means success, so a caller tests for failure by testing the optional.
std::optional<InitializationFailureReason> InitFailure(StoreInitOutcome outcome) {
    switch (outcome) {
        case StoreInitOutcome::Success:
            return std::nullopt;
        case StoreInitOutcome::PurchasingUnavailable:
            return InitializationFailureReason::PurchasingUnavailable;
        case StoreInitOutcome::NoProductsAvailable:
            return InitializationFailureReason::NoProductsAvailable;
        case StoreInitOutcome::AppNotKnown:
            return InitializationFailureReason::AppNotKnown;
    }
    // A value outside the enum counts as a failure, not as success.
    return InitializationFailureReason::PurchasingUnavailable;
}

// Follows the same convention as InitFailure: empty means that the purchase goes through.
std::optional<PurchaseFailureReason> PurchaseFailure(StorePurchaseOutcome outcome) {
    using O = StorePurchaseOutcome;
    using R = PurchaseFailureReason;
    switch (outcome) {
        case O::Success:
            return std::nullopt;
        case O::PurchasingUnavailable:
            return R::PurchasingUnavailable;
        case O::ExistingPurchasePending:
            return R::ExistingPurchasePending;
        case O::ProductUnavailable:
            return R::ProductUnavailable;
        case O::SignatureInvalid:
            return R::SignatureInvalid;
        case O::UserCancelled:
            return R::UserCancelled;
        case O::PaymentDeclined:
            return R::PaymentDeclined;
        case O::DuplicateTransaction:
            return R::DuplicateTransaction;
        case O::Unknown:
            return R::Unknown;
    }
    return R::Unknown;
}

nlohmann::json TransactionToJson(const StoreTransaction& transaction) {
    return {{"transactionId", transaction.transactionId},
            {"productId", transaction.productId},
            {"storeSpecificId", transaction.storeSpecificId},
            {"type", std::string(ToString(transaction.type))},
            {"receipt", transaction.receipt}};
}

// The path serves only the error text: path "/pending/0" with key "receipt" gives
// "/pending/0/receipt: expected a string".
std::string RequireText(const nlohmann::json& node, const char* key, const std::string& path) {
    const auto member = node.find(key);
    if (member == node.end() || !member->is_string()) {
        throw std::runtime_error(path + "/" + key + ": expected a string");
    }
    return member->get<std::string>();
}

// Throws on the first member that is absent or of the wrong kind. LoadRecords then gives up the
// whole file, not just this entry.
StoreTransaction TransactionFromJson(const nlohmann::json& node, const std::string& path) {
    if (!node.is_object()) {
        throw std::runtime_error(path + ": expected an object");
    }
    StoreTransaction transaction;
    transaction.transactionId = RequireText(node, "transactionId", path);
    transaction.productId = RequireText(node, "productId", path);
    transaction.storeSpecificId = RequireText(node, "storeSpecificId", path);
    transaction.receipt = RequireText(node, "receipt", path);
    const std::string type = RequireText(node, "type", path);
    bool known = false;
    // Comparing against ToString keeps reading in step with TransactionToJson, which writes the
    // same names. A new product type must be added to this list, or records holding it fail to
    // load.
    for (ProductType candidate :
         {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription}) {
        if (type == ToString(candidate)) {
            transaction.type = candidate;
            known = true;
        }
    }
    if (!known) {
        throw std::runtime_error(path + "/type: unknown product type \"" + type + "\"");
    }
    return transaction;
}

// The array must be present even when it has no entries; SaveRecords meets this by writing [] for
// an empty list.
std::vector<StoreTransaction> TransactionsFromJson(const nlohmann::json& root, const char* key) {
    const auto member = root.find(key);
    if (member == root.end() || !member->is_array()) {
        throw std::runtime_error(std::string("/") + key + ": expected an array");
    }
    std::vector<StoreTransaction> transactions;
    for (std::size_t i = 0; i < member->size(); ++i) {
        transactions.push_back(
            TransactionFromJson((*member)[i], std::string("/") + key + "/" + std::to_string(i)));
    }
    return transactions;
}

}  // namespace

void RegisterStorePurchasingSimulatorTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    // Ties each text name to a member, so a member can be renamed in code while its text name
    // stays. A field added to either settings struct is unknown to the registry until it is listed
    // here.
    registry.AddRecord<StoreProductListing>("StoreProductListing")
        .Field("storeSpecificId", &StoreProductListing::storeSpecificId)
        .Field("title", &StoreProductListing::title)
        .Field("description", &StoreProductListing::description)
        .Field("price", &StoreProductListing::price)
        .Field("priceString", &StoreProductListing::priceString)
        .Field("currencyCode", &StoreProductListing::currencyCode)
        .Field("available", &StoreProductListing::available)
        .Field("purchaseOutcome", &StoreProductListing::purchaseOutcome);
    registry
        .Add<StorePurchasingSimulatorAsset, Engine::ScriptableObject>(
            "StorePurchasingSimulatorAsset")
        .Field("store", &StorePurchasingSimulatorSettings::store)
        .Field("initialization", &StorePurchasingSimulatorSettings::initialization)
        .Field("initializeSeconds", &StorePurchasingSimulatorSettings::initializeSeconds)
        .Field("purchaseSeconds", &StorePurchasingSimulatorSettings::purchaseSeconds)
        .Field("products", &StorePurchasingSimulatorSettings::products)
        .Field("listUnknownProducts", &StorePurchasingSimulatorSettings::listUnknownProducts)
        .Field("unlisted", &StorePurchasingSimulatorSettings::unlisted)
        .Field("packageName", &StorePurchasingSimulatorSettings::packageName);
}

// Must be owned by a shared_ptr, as the simulator's constructor arranges, because weak_from_this()
// gives an empty pointer otherwise. Queued answers and sessions hold it weakly and do nothing once
// it is gone.
struct StorePurchasingSimulator::Core : std::enable_shared_from_this<Core> {
    StorePurchasingSimulatorSettings settings;
    std::filesystem::path file;
    // Bought but not yet finished, oldest first. A transaction enters in CompletePurchase or
    // LoadRecords and leaves in Finish.
    std::vector<StoreTransaction> pending;
    // Finished purchases of non-consumables and subscriptions; Finish keeps one per store id.
    std::vector<StoreTransaction> owned;
    // The number for the next transaction id. It is saved with the records so that a later run
    // does not hand out the same id again.
    std::uint64_t nextTransaction = 1;

    std::weak_ptr<StoreListener> listener;
    // Goes up with each Initialize that has a listener. An answer that captured an older number
    // belongs to a session that has ended.
    std::uint64_t session = 0;
    bool initialized = false;
    // The list from the last successful initialisation, empty from Initialize until then.
    std::vector<Product> products;
    // True while a purchase that passed the checks waits for its delayed answer; it blocks
    // purchases of every product.
    bool purchasing = false;
    // Set when the simulator goes: answers under way stop calling the listener.
    bool discarded = false;
    // Last, so that queued answers go before the state they use.
    FrameQueue queue;

    // --- records ---

    void LoadRecords() {
        std::error_code error;
        // An empty path means that records live in memory only, and an absent file is a first run.
        // Both start with no transactions and with number 1.
        if (file.empty() || !std::filesystem::exists(file, error)) {
            return;
        }
        try {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                throw std::runtime_error("the file cannot be opened");
            }
            // The last argument makes malformed JSON throw, so it ends in the same handler as the
            // checks below.
            const nlohmann::json root = nlohmann::json::parse(in, nullptr, true);
            if (!root.is_object()) {
                throw std::runtime_error("expected an object");
            }
            const auto next = root.find("nextTransaction");
            // A negative or fractional number is refused here; 0 passes and is raised to 1 below.
            if (next == root.end() || !next->is_number_unsigned()) {
                throw std::runtime_error("/nextTransaction: expected a positive integer");
            }
            // Both lists go into locals first. If the second one throws, the members still hold
            // their starting values, and no half-loaded state remains.
            auto loadedPending = TransactionsFromJson(root, "pending");
            auto loadedOwned = TransactionsFromJson(root, "owned");
            nextTransaction = std::max<std::uint64_t>(1, next->get<std::uint64_t>());
            pending = std::move(loadedPending);
            owned = std::move(loadedOwned);
            Log("Records read: " + std::to_string(pending.size()) + " pending, " +
                std::to_string(owned.size()) + " owned");
        } catch (const std::exception& failure) {
            // Moves the file out of the way of the next SaveRecords, which would replace it:
            // store-simulator.json becomes store-simulator.json.damaged. The stream was closed on
            // leaving the try block, so the file is no longer open here.
            auto aside = file;
            aside += ".damaged";
            std::filesystem::rename(file, aside, error);
            Warn("The store records in " + file.string() + " cannot be read (" + failure.what() +
                 "); kept aside as " + aside.string() + ", starting with none");
        }
    }

    // Writes the complete state each time, first to a neighbouring file with ".new" added, then
    // renames that over the old one. A write that fails halfway therefore leaves the previous
    // records in place.
    void SaveRecords() const {
        if (file.empty()) {
            return;
        }
        nlohmann::json root = {{"nextTransaction", nextTransaction},
                               {"pending", nlohmann::json::array()},
                               {"owned", nlohmann::json::array()}};
        for (const auto& transaction : pending) {
            root["pending"].push_back(TransactionToJson(transaction));
        }
        for (const auto& transaction : owned) {
            root["owned"].push_back(TransactionToJson(transaction));
        }
        std::error_code error;
        // The error is not checked here, because without the folder the stream below fails to open
        // and the failure is reported there.
        std::filesystem::create_directories(file.parent_path(), error);
        auto temporary = file;
        temporary += ".new";
        {
            // The enclosing block closes the stream before the rename, since some platforms refuse
            // to rename an open file.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << root.dump(2);
            // Pushes buffered data out now, so that a full disk shows in the check below. Without
            // it the error could come up only on closing, after the check.
            out.flush();
            if (!out) {
                Engine::Debug::LogError(kLogPrefix + std::string("Cannot write ") +
                                        temporary.string() + ": the records stay in memory");
                return;
            }
        }
        std::filesystem::rename(temporary, file, error);
        if (error) {
            Engine::Debug::LogError(kLogPrefix + std::string("Cannot replace ") + file.string() +
                                    ": " + error.message() + "; the records stay in memory");
        }
    }

    // --- helpers ---

    [[nodiscard]] const StoreProductListing* FindListing(const std::string& storeSpecificId) const {
        for (const auto& listing : settings.products) {
            if (listing.storeSpecificId == storeSpecificId) {
                return &listing;
            }
        }
        // Every unknown id shares the single unlisted entry when the settings allow it. The
        // returned pointer goes into the settings, so it must not be kept across a change to them.
        return settings.listUnknownProducts ? &settings.unlisted : nullptr;
    }

    [[nodiscard]] bool IsApple() const { return settings.store == StoreName::AppleAppStore; }

    // Gives null for any id before a successful initialisation, when the list is empty. Initialize
    // clears the list, so the pointer must not be used after a callback that may have called it.
    [[nodiscard]] Product* ProductWithStoreId(const std::string& storeSpecificId) {
        for (auto& product : products) {
            if (product.definition.storeSpecificId == storeSpecificId) {
                return &product;
            }
        }
        return nullptr;
    }

    // Builds JSON whose Payload is itself text. For the Apple store that text is Base64; for any
    // other store name it is a JSON object whose "json" member is once more JSON in a string. A
    // reader of that second form parses three times: the receipt, the payload, then "json".
    [[nodiscard]] std::string MakeReceipt(const std::string& transactionId,
                                          const std::string& storeSpecificId) const {
        std::string payload;
        if (IsApple()) {
            payload =
                Engine::Base64Encode("simulated receipt " + transactionId + " " + storeSpecificId);
        } else {
            // Milliseconds since the Unix epoch, taken from the engine's clock.
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 Engine::Time::UtcNow().time_since_epoch())
                                 .count();
            const std::string packageName = settings.packageName.empty()
                                                ? Engine::Application::identifier()
                                                : settings.packageName;
            const nlohmann::json data = {{"orderId", transactionId},
                                         {"packageName", packageName},
                                         {"productId", storeSpecificId},
                                         {"purchaseTime", now},
                                         {"purchaseState", 0},
                                         {"purchaseToken", "simulated-token-" + transactionId},
                                         {"acknowledged", false}};
            payload = nlohmann::json{{"json", data.dump()},
                                     {"signature",
                                      Engine::Base64Encode("simulated signature " + transactionId)}}
                          .dump();
        }
        return nlohmann::json{
            {"Store", settings.store}, {"TransactionID", transactionId}, {"Payload", payload}}
            .dump();
    }

    // Pads the number to at least four digits: 7 gives simulated-transaction-0007, while 12345
    // keeps its five digits. The raised counter reaches the file only with the next SaveRecords,
    // which CompletePurchase calls after adding the transaction.
    [[nodiscard]] std::string NewTransactionId() {
        std::ostringstream id;
        id << "simulated-transaction-" << std::setw(4) << std::setfill('0') << nextTransaction++;
        return id.str();
    }

    // --- initialisation ---

    void Initialize(const std::shared_ptr<StoreListener>& newListener,
                    const ConfigurationBuilder& builder) {
        std::string ids;
        for (const auto& entry : builder.products()) {
            ids += (ids.empty() ? "" : ", ") + entry.id;
        }
        Log("Initialize with " + std::to_string(builder.products().size()) + " products: " + ids);
        // Returns before any state changes, so a session already running goes on undisturbed.
        if (!newListener) {
            Engine::Debug::LogError(kLogPrefix + std::string("Initialize without a listener"));
            return;
        }
        // The new number makes an initialisation still queued from an earlier call drop out. With
        // the products cleared and initialized false, purchases through an older controller are
        // refused until this session is ready.
        ++session;
        initialized = false;
        purchasing = false;
        products.clear();
        listener = newListener;
        // Taken now, so changing this setting during the delay affects only the next Initialize.
        // The product listings, by contrast, are read when the answer runs.
        const StoreInitOutcome outcome = settings.initialization;
        queue.Post(
            [weak = weak_from_this(), builder, outcome, current = session] {
                // The capture is weak because the Core owns the queue: a shared pointer stored
                // there would keep the Core alive through itself. The local strong pointer then
                // holds the Core for the whole call, even if the listener destroys the simulator.
                auto self = weak.lock();
                if (self && !self->discarded && self->session == current) {
                    self->FinishInitialize(builder, outcome);
                }
            },
            settings.initializeSeconds);
    }

    void FinishInitialize(const ConfigurationBuilder& builder, StoreInitOutcome outcome) {
        // The strong pointer also keeps the listener alive through the redelivery loop at the end.
        auto target = listener.lock();
        if (!target) {
            Warn("The listener is gone: the initialisation is not reported");
            return;
        }
        if (const auto failure = InitFailure(outcome)) {
            Log("The initialisation fails: " + std::string(ToString(*failure)));
            target->OnInitializeFailed(*failure);
            return;
        }
        std::vector<Product> listed;
        bool anyAvailable = false;
        for (const auto& entry : builder.products()) {
            Product product;
            product.definition.id = entry.id;
            product.definition.type = entry.type;
            // Picks the id for the store being simulated. With store "GooglePlay" and the entry
            // GooglePlay: "gem_pack" the result is "gem_pack"; with no such entry, or an empty
            // one, it is the game's own id.
            const auto own = entry.storeIds.find(settings.store);
            product.definition.storeSpecificId =
                own != entry.storeIds.end() && !own->second.empty() ? own->second : entry.id;
            // A product without a listing still joins the list, but with availableToPurchase false
            // and no metadata, so buying it is refused as ProductUnavailable.
            if (const StoreProductListing* listing =
                    FindListing(product.definition.storeSpecificId)) {
                product.availableToPurchase = listing->available;
                product.metadata.localizedTitle =
                    listing->title.empty() ? entry.id : listing->title;
                product.metadata.localizedDescription = listing->description;
                product.metadata.localizedPrice = listing->price;
                product.metadata.localizedPriceString = listing->priceString;
                product.metadata.isoCurrencyCode = listing->currencyCode;
            }
            // Puts the receipt of an owned product back, so hasReceipt() is already true when the
            // listener first sees the list.
            for (const auto& transaction : owned) {
                if (transaction.storeSpecificId == product.definition.storeSpecificId) {
                    product.transactionID = transaction.transactionId;
                    product.receipt = transaction.receipt;
                }
            }
            anyAvailable = anyAvailable || product.availableToPurchase;
            listed.push_back(std::move(product));
        }
        // Also covers a builder with no products at all. One available product is enough to go on.
        if (!anyAvailable) {
            Log("The initialisation fails: no product is available");
            target->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            return;
        }
        // The state is complete before OnInitialized is called, so the listener can read the
        // products or start a purchase from inside that callback.
        initialized = true;
        products = std::move(listed);
        Log("Initialised with " + std::to_string(products.size()) + " products and " +
            std::to_string(pending.size()) + " pending purchases");
        const std::uint64_t current = session;
        // One object plays controller, extension provider and Google Play extension, which is why
        // it is passed twice below.
        const auto controller = std::make_shared<Session>(weak_from_this());
        target->OnInitialized(controller, controller);
        // Walks a copy, because Deliver can finish transactions and so erase from pending during
        // the loop.
        for (const StoreTransaction& transaction : std::vector<StoreTransaction>(pending)) {
            // A callback may have destroyed the simulator or called Initialize again. In the
            // second case the new session delivers what is still pending, so this loop must stop.
            if (discarded || session != current) {
                return;
            }
            // Skips a transaction that an earlier callback in this loop has already finished. One
            // whose product is not offered in this session stays pending for a later
            // initialisation.
            const bool stillPending =
                std::any_of(pending.begin(), pending.end(), [&](const StoreTransaction& t) {
                    return t.transactionId == transaction.transactionId;
                });
            if (stillPending && ProductWithStoreId(transaction.storeSpecificId) != nullptr) {
                Deliver(transaction, *target);
            }
        }
    }

    // What the controller and the extensions handed to the listener act on; they do nothing once
    // the simulator is gone.
    class Session final : public StoreController,
                          public StoreExtensionProvider,
                          public GooglePlayStoreExtensions {
      public:
        explicit Session(std::weak_ptr<Core> core) : core_(std::move(core)) {}

        [[nodiscard]] ProductCollection products() const override {
            const auto core = Live();
            return core ? ProductCollection(core->products) : ProductCollection();
        }
        void InitiatePurchase(const std::string& productId) override {
            if (const auto core = Live()) {
                core->Purchase(productId);
            }
        }
        void ConfirmPendingPurchase(const Product& product) override {
            if (const auto core = Live()) {
                Log("ConfirmPendingPurchase " + product.definition.id);
                // The transaction id decides whenever it is set; the product id counts only when
                // it is empty. Finish accepts either kind of product id, so the game's id will do
                // as a fallback.
                core->Finish(product.transactionID, product.definition.storeSpecificId.empty()
                                                        ? product.definition.id
                                                        : product.definition.storeSpecificId);
            }
        }
        [[nodiscard]] GooglePlayStoreExtensions& GooglePlay() override { return *this; }
        void FinishTransaction(const std::string& productId,
                               const std::string& transactionId) override {
            if (const auto core = Live()) {
                Log("FinishTransaction " + productId + " " + transactionId);
                // Finish takes the transaction id first, the reverse of this method's order. Both
                // are strings, so swapping them would still compile.
                core->Finish(transactionId, productId);
            }
        }

      private:
        [[nodiscard]] std::shared_ptr<Core> Live() const {
            // Returns a strong pointer so that the Core lasts for the whole call. The discarded
            // check is needed as well, because a queued answer that is still running can hold the
            // Core after the simulator has gone.
            auto core = core_.lock();
            if (!core || core->discarded) {
                Warn("The store is gone: the call is ignored");
                return nullptr;
            }
            return core;
        }
        std::weak_ptr<Core> core_;
    };

    // --- purchases ---

    void Deliver(const StoreTransaction& transaction, StoreListener& target) {
        // Looks the product up by store id, since the saved transaction may come from an earlier
        // run.
        Product* product = ProductWithStoreId(transaction.storeSpecificId);
        if (product == nullptr) {
            return;
        }
        // Stored in the list as well, so that products() shows the receipt and a product taken
        // from there carries the transaction id that ConfirmPendingPurchase needs.
        product->transactionID = transaction.transactionId;
        product->receipt = transaction.receipt;
        // A copy, because the listener may call Initialize and clear the list that the pointer
        // refers to. The pointer is not used after this line.
        const PurchaseEventArgs purchase{*product};
        Log("ProcessPurchase " + transaction.productId + " (" + transaction.transactionId + ")");
        // Starts as Pending, so an exception leaves the transaction unfinished and it is delivered
        // again after the next successful initialisation.
        PurchaseProcessingResult result = PurchaseProcessingResult::Pending;
        try {
            result = target.ProcessPurchase(purchase);
        } catch (...) {
            Engine::Debug::LogError(
                kLogPrefix + std::string("ProcessPurchase failed, the purchase stays pending: ") +
                Engine::ExceptionMessage(std::current_exception()));
        }
        // The listener may have destroyed the simulator during the call; its result is then
        // ignored, even if it is Complete.
        if (discarded) {
            return;
        }
        // If the listener has already finished this transaction itself and still answers Complete,
        // Finish finds nothing, logs a warning and changes nothing.
        if (result == PurchaseProcessingResult::Complete) {
            Finish(transaction.transactionId, transaction.storeSpecificId);
        } else {
            Log("The purchase " + transaction.transactionId + " stays pending");
        }
    }

    // Queues the failure even when the delay is 0, so the listener is not called from within
    // InitiatePurchase. The product is taken by value because the list may be cleared before the
    // answer runs.
    void Refuse(Product product, PurchaseFailureReason reason, double delay) {
        Log("The purchase of " + product.definition.id +
            " fails: " + std::string(ToString(reason)));
        queue.Post(
            [weak = weak_from_this(), product = std::move(product), reason] {
                auto self = weak.lock();
                if (!self || self->discarded) {
                    return;
                }
                if (auto target = self->listener.lock()) {
                    target->OnPurchaseFailed(product, reason);
                }
            },
            delay);
    }

    // The first check that fails gives the reason: store not initialised, unknown id, product
    // unavailable, purchase pending, already owned. Only a purchase that passes them all reaches
    // the outcome chosen in the settings.
    void Purchase(const std::string& productId) {
        Log("InitiatePurchase " + productId);
        const auto known = std::find_if(products.begin(), products.end(), [&](const Product& p) {
            return p.definition.id == productId;
        });
        if (!initialized || known == products.end()) {
            // Stands for an id that is not in the list, so that OnPurchaseFailed still receives a
            // product carrying the id the game asked for.
            Product unknown;
            unknown.definition.id = productId;
            unknown.definition.storeSpecificId = productId;
            Refuse(known != products.end() ? *known : unknown,
                   initialized ? PurchaseFailureReason::ProductUnavailable
                               : PurchaseFailureReason::PurchasingUnavailable,
                   0.0);
            return;
        }
        // Copied because the queued answer runs after this call, when the list may have been
        // replaced.
        const Product product = *known;
        const std::string& storeId = product.definition.storeSpecificId;
        const auto sameProduct = [&storeId](const StoreTransaction& t) {
            return t.storeSpecificId == storeId;
        };
        if (!product.availableToPurchase) {
            Refuse(product, PurchaseFailureReason::ProductUnavailable, 0.0);
            return;
        }
        // The flag blocks every product, while a pending transaction blocks only its own. With
        // gems bought but unfinished, coins can be bought and gems cannot.
        if (purchasing || std::any_of(pending.begin(), pending.end(), sameProduct)) {
            Refuse(product, PurchaseFailureReason::ExistingPurchasePending, 0.0);
            return;
        }
        // A consumable can be bought again as soon as it is finished; the other types are refused
        // once owned.
        if (product.definition.type != ProductType::Consumable &&
            std::any_of(owned.begin(), owned.end(), sameProduct)) {
            Refuse(product, PurchaseFailureReason::DuplicateTransaction, 0.0);
            return;
        }
        const StoreProductListing* listing = FindListing(storeId);
        // The listing is looked up anew, so an outcome changed through settings() after
        // initialisation counts. If the listing has been removed since then, the purchase fails as
        // Unknown.
        const auto failure = PurchaseFailure(listing != nullptr ? listing->purchaseOutcome
                                                                : StorePurchaseOutcome::Unknown);
        purchasing = true;
        if (failure) {
            Refuse(product, *failure, settings.purchaseSeconds);
            // Refuse also serves the checks above, which leave the flag alone, so it does not
            // clear it. This separate step does so after the same delay.
            queue.Post(
                [weak = weak_from_this()] {
                    if (auto self = weak.lock()) {
                        self->purchasing = false;
                    }
                },
                settings.purchaseSeconds);
            return;
        }
        queue.Post(
            [weak = weak_from_this(), product, current = session] {
                auto self = weak.lock();
                if (self && !self->discarded) {
                    // Cleared before the purchase completes, so the listener may buy another
                    // product from inside ProcessPurchase.
                    self->purchasing = false;
                    // Runs even when a newer session has begun: the purchase is still recorded,
                    // and the captured number tells CompletePurchase not to deliver it now.
                    self->CompletePurchase(product, current);
                }
            },
            settings.purchaseSeconds);
    }

    void CompletePurchase(const Product& product, std::uint64_t purchaseSession) {
        StoreTransaction transaction;
        transaction.transactionId = NewTransactionId();
        transaction.productId = product.definition.id;
        transaction.storeSpecificId = product.definition.storeSpecificId;
        transaction.type = product.definition.type;
        transaction.receipt = MakeReceipt(transaction.transactionId, transaction.storeSpecificId);
        // Recorded and saved before the listener hears of it. If the program ends during
        // ProcessPurchase, the saved transaction is delivered again in a later run.
        pending.push_back(transaction);
        SaveRecords();
        Log("Purchased " + transaction.productId + " (" + transaction.transactionId + ")");
        auto target = listener.lock();
        // The transaction is already in pending, so returning here only postpones it: the next
        // successful initialisation that offers the product delivers it.
        if (!target || session != purchaseSession || !initialized) {
            Warn("Nobody takes the purchase " + transaction.transactionId +
                 " now: it stays pending");
            return;
        }
        Deliver(transaction, *target);
    }

    // By transaction id, else the oldest pending transaction of the product (either id).
    bool Finish(const std::string& transactionId, const std::string& productKey) {
        // With a transaction id, the product key plays no part in the match. With an empty id and
        // the key "gems", the first pending transaction for gems is taken, which is the oldest
        // because new ones are added at the end.
        const auto found = std::find_if(pending.begin(), pending.end(), [&](const auto& t) {
            return transactionId.empty()
                       ? t.storeSpecificId == productKey || t.productId == productKey
                       : t.transactionId == transactionId;
        });
        if (found == pending.end()) {
            Warn("No pending transaction " +
                 (transactionId.empty() ? "for " + productKey : transactionId) + " to finish");
            return false;
        }
        // Copied first, because erasing makes the iterator invalid.
        const StoreTransaction transaction = *found;
        pending.erase(found);
        // A finished consumable leaves no record. For the other types the new transaction replaces
        // any earlier one with the same store id, so a product is owned once.
        if (transaction.type != ProductType::Consumable) {
            std::erase_if(owned, [&](const StoreTransaction& t) {
                return t.storeSpecificId == transaction.storeSpecificId;
            });
            owned.push_back(transaction);
        }
        SaveRecords();
        Log("Transaction " + transaction.transactionId + " finished");
        return true;
    }
};

// --- the simulator ---

StorePurchasingSimulator::StorePurchasingSimulator(StorePurchasingSimulatorSettings settings,
                                                   std::filesystem::path recordsFile)
    : core_(std::make_shared<Core>()) {
    // The settings and the path must be in place before LoadRecords, which returns at once on an
    // empty path.
    core_->settings = std::move(settings);
    core_->file = std::move(recordsFile);
    core_->LoadRecords();
}

StorePurchasingSimulator::~StorePurchasingSimulator() {
    // The Core can outlive this destructor when the simulator is destroyed from inside a callback.
    // The flag makes the rest of that callback stop and turns later controller calls into
    // warnings.
    core_->discarded = true;
}

std::filesystem::path StorePurchasingSimulator::DefaultRecordsFile(
    const std::filesystem::path& dataFolder) {
    return dataFolder / "vendors" / "store-simulator.json";
}

std::unique_ptr<StorePurchasingSimulator> StorePurchasingSimulator::FromSettingsAsset() {
    StorePurchasingSimulatorSettings settings;
    std::filesystem::path file;
    // Without a running engine the settings keep their defaults and the path stays empty, so
    // nothing is read from disk or saved.
    if (Engine::Runtime* runtime = Engine::Runtime::Current()) {
        if (const auto* asset = Engine::Resources::Load<StorePurchasingSimulatorAsset>(
                StorePurchasingSimulatorAsset::ResourcePath)) {
            // Copied, so later changes made through settings() do not reach the loaded asset.
            settings = *asset;
        }
        file = DefaultRecordsFile(runtime->dataFolder());
    }
    return std::make_unique<StorePurchasingSimulator>(std::move(settings), std::move(file));
}

void StorePurchasingSimulator::Initialize(const std::shared_ptr<StoreListener>& listener,
                                          const ConfigurationBuilder& builder) {
    core_->Initialize(listener, builder);
}

// Gives the live settings, not a copy. The initialisation outcome and the delays are read when a
// call is made, so answers already queued keep their old values.
StorePurchasingSimulatorSettings& StorePurchasingSimulator::settings() {
    return core_->settings;
}

bool StorePurchasingSimulator::initialized() const {
    return core_->initialized;
}

// Returns a copy, which does not change when transactions are finished later.
std::vector<StoreTransaction> StorePurchasingSimulator::PendingTransactions() const {
    return core_->pending;
}

std::vector<StoreTransaction> StorePurchasingSimulator::OwnedProducts() const {
    return core_->owned;
}

}  // namespace Platform
