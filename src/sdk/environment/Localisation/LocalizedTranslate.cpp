/*
 * Keeps one table of translations for the process, fills it from JSON and answers lookups from it.
 * Init makes the instance and starts a chain of promises: LoadBack without a route resolves false,
 * LoadLocalFile then reads and parses the file, and FillDictionary turns the parsed object into
 * entries. GetLocalized reads the same table and hands back the key while an entry is missing.
 * Continuations hold the instance weakly, so a load that ends after Reset finds nothing to fill.
 */
#include "sdk/environment/Localisation/LocalizedTranslate.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "sdk/environment/Localisation/LanguageConverter.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/toolkit/NET/WebRequest.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Localization {
namespace {

using Libs::JSON::JSON;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Tools::ShellLog;

// The slot shared by the static methods: empty until Init fills it, and again after Reset.
std::shared_ptr<LocalizedTranslate>& Instance() {
    return Tools::ProcessState<std::shared_ptr<LocalizedTranslate>, &LocalizedTranslate::Reset,
                               Tools::ResetStage::Instances>::Get();
}

// How long a backend load of the table may take, in milliseconds.
constexpr int kBackTimeoutMs = 5000;

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace

LocalizedTranslate::LocalizedTranslate(Token, std::optional<std::string> route)
    : _routeToBack(std::move(route)) {}

LocalizedTranslate* LocalizedTranslate::Init(const std::optional<std::string>& route,
                                             const std::optional<std::string>& path) {
    auto& instance = Instance();
    if (instance) {
        return instance.get();
    }
    if (!route && !path) {
        return nullptr;
    }
    // A shared pointer must own the object before Start runs: weak_from_this is empty for an
    // object without an owner, and the load would then end without filling anything.
    instance = std::make_shared<LocalizedTranslate>(Token{}, route);
    instance->Start(path);
    return instance.get();
}

void LocalizedTranslate::Start(const std::optional<std::string>& path) {
    // The stored route is for a later LoadBack: the start reads the file only.
    std::weak_ptr<LocalizedTranslate> weak = weak_from_this();
    LoadBack(std::nullopt)
        .Then([weak, path](bool loaded) {
            auto self = weak.lock();
            if (loaded || !self) {
                return Platform::Promise<void>::Resolved();
            }
            return self->LoadLocalFile(path);
        })
        .Catch([](const std::exception_ptr& error) {
            ShellLog::LogError("Translations could not be loaded: " +
                               Engine::ExceptionMessage(error));
        });
}

std::string LocalizedTranslate::GetLocalized(std::string_view key,
                                             const std::optional<std::string>& language) {
    const auto& instance = Instance();
    if (!instance) {
        throw std::logic_error("LocalizedTranslate not initialized.");
    }
    const std::string code = language ? *language : LanguageConverter::GetSystemLanguageFormated();
    const auto found = instance->_translates.find(key);
    if (found == instance->_translates.end() || !found->second) {
        return std::string(key);
    }
    // An entry may lack both the code and "en"; the key then stands in, as for a missing entry.
    // With only {"fr": "Jouer"} under "play", a request for "de" returns "play".
    return found->second->TryGetTranslation(code).value_or(std::string(key));
}

bool LocalizedTranslate::IsInitialized() {
    return Instance() != nullptr;
}

void LocalizedTranslate::Reset() {
    Instance().reset();
}

Platform::Promise<bool> LocalizedTranslate::LoadBack(const std::optional<std::string>& route) {
    if (!route) {
        return Platform::Promise<bool>::Resolved(false);
    }
    std::weak_ptr<LocalizedTranslate> weak = weak_from_this();
    Platform::Promise<JSONNodeRef> reply;
    // A request that throws while starting becomes a rejected promise, so callers meet both kinds
    // of failure in one place.
    try {
        reply = Tools::NET::WebRequest::PostRequest(*route, nullptr, kBackTimeoutMs);
    } catch (...) {
        reply = Platform::Promise<JSONNodeRef>::Rejected(std::current_exception());
    }
    return reply.Then([weak, url = *route](const JSONNodeRef& json) {
        auto self = weak.lock();
        if (!self) {
            return false;
        }
        const JSONObjectRef object = json.As<JSONObject>();
        auto response = std::make_shared<DevTools::Request::APIResponse>();
        response->Init(object);
        if (!object || !response->IsSuccess() || !response->Data) {
            // An error reply carries no table: the one loaded so far stays.
            ShellLog::LogWarning("Translations from " + Quoted(url) +
                                 " were not used: the reply is not a success.");
            return false;
        }
        // Cleared only once the reply has passed the checks. FillDictionary keeps the keys it
        // finds, so without this the old texts would win over the new ones.
        self->_translates.clear();
        self->FillDictionary(response->Data, {});
        return true;
    });
}

Platform::Promise<void> LocalizedTranslate::LoadLocalFile(const std::optional<std::string>& path) {
    if (!path) {
        ShellLog::LogError("Translations could not be loaded: no file was named.");
        return Platform::Promise<void>::Resolved();
    }
    std::weak_ptr<LocalizedTranslate> weak = weak_from_this();
    Platform::Promise<std::string> file;
    try {
        file = Tools::Runtime::StreamingAssets::GetFile(*path);
    } catch (...) {
        file = Platform::Promise<std::string>::Rejected(std::current_exception());
    }
    return file
        .Then([weak](const std::string& text) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            const JSONNodeRef parsed = JSON::Parse(text);
            const JSONObjectRef object = parsed.As<JSONObject>();
            // This throw lands in the Catch below, so the promise handed out still resolves.
            if (parsed.IsNullLike() || !object) {
                throw std::runtime_error("Invalid Content.");
            }
            self->FillDictionary(object, {});
        })
        .Catch([file = *path](const std::exception_ptr& error) {
            ShellLog::LogError("Translations could not be loaded from " + Quoted(file) + ": " +
                               Engine::ExceptionMessage(error));
        });
}

void LocalizedTranslate::FillDictionary(const JSONObjectRef& js, std::string_view upperKey) {
    if (!js) {
        return;
    }
    // Depth-first in member order, without recursion: a file may nest as deep as it likes.
    struct Group {
        JSONObjectRef object;
        // Position of the next member to read; a group goes on from here once the groups inside it
        // are done.
        std::size_t next;
        std::string prefix;
    };
    std::vector<Group> groups;
    groups.push_back(Group{js, 0, upperKey.empty() ? std::string() : std::string(upperKey) + "_"});
    while (!groups.empty()) {
        Group& group = groups.back();
        if (group.next >= group.object->Members().size()) {
            groups.pop_back();
            continue;
        }
        // The position moves on before the checks, so a skipped member is not met again.
        const auto& [key, value] = group.object->Members()[group.next++];
        const JSONObjectRef entry = value.As<JSONObject>();
        if (!entry || entry->Count() == 0) {
            ShellLog::LogWarning("Translation " + Quoted(group.prefix + key) +
                                 " skipped: its value is not an object of texts.");
            continue;
        }
        // The first member alone decides between group and entry. In {"a": {"b": {"c": {"en":
        // "x"}}}} both a and b are groups, and c becomes the entry "b_c", since b's prefix
        // replaces a's.
        const JSONNodeRef& first = entry->Members().front().second;
        if (first && first->IsObject()) {
            // A group prefixes only the entries directly in it.
            groups.push_back(Group{entry, 0, key + "_"});
            // The push may have moved the vector's elements and left the group reference dangling,
            // so the loop starts over and takes back() anew.
            continue;
        }
        std::string fullKey = group.prefix + key;
        // The first entry read under a key wins, whether it came from this object or from an
        // earlier fill.
        if (_translates.contains(fullKey)) {
            ShellLog::LogWarning("Translation " + Quoted(fullKey) +
                                 " skipped: the key was given before.");
            continue;
        }
        _translates.emplace(std::move(fullKey), std::make_shared<WordTranslation>(entry));
    }
}

}  // namespace Vorlin::Services::Localization
