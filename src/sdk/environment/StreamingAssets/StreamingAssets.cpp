/*
 * Loads shipped files through promises and, outside a running engine, locates and deletes their
 * development copies. A load passes StartLoad, which checks the path and that the engine runs,
 * then Load, which reads the file on the main thread and settles the promise. GetObject builds on
 * GetArray, and GetArray on GetFile, so a failure at any stage reaches the caller as a rejection.
 * Loading and deleting both form the file's name with GetStreamingAssetPath and refuse what
 * CheckPath refuses. Loads need a playing engine, while _getFilePath gives a location only without
 * one.
 */
#include "sdk/environment/StreamingAssets/StreamingAssets.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/FileText.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Runtime.h"
#include "sdk/environment/Workspace/SymbolsManager.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

namespace Vorlin::Tools::Runtime {
namespace {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONException;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Services::GamingCloud::WorkspaceSettings;
using ENVIRONMENT = StreamingAssets::ENVIRONMENT;
using OptionalEnvironment = StreamingAssets::OptionalEnvironment;

namespace fs = std::filesystem;

std::runtime_error CannotFind(const std::string& location) {
    return std::runtime_error("Cannot find " + location + ".");
}

// The whole file, or nothing when no plain file can be read there.
std::string Location(std::string_view path, OptionalEnvironment environment) {
    return Engine::Application::streamingAssetsPath().string() + "/" +
           StreamingAssets::GetStreamingAssetPath(path, environment);
}

// A load's body, run on the main thread; the promise settles once.
template <class T, class Read>
Engine::Routine Load(std::string path, OptionalEnvironment environment,
                     Platform::Promise<T> promise, Read read) {
    // Forming the location, reading and converting all happen inside the try, so an exception from
    // any of them becomes a rejection instead of leaving the coroutine with the promise unsettled.
    try {
        const std::string location = Location(path, environment);
        std::optional<std::string> content = Engine::ReadFileText(location);
        if (!content) {
            promise.Reject(CannotFind(location));
        } else {
            promise.Resolve(read(std::move(*content)));
        }
    } catch (...) {
        // The exception may come after the promise was settled, from Resolve or Reject itself; the
        // check keeps it from being settled a second time.
        if (promise.IsPending()) {
            promise.Reject(std::current_exception());
        }
    }
    // Nothing is awaited here, but a function needs a co_ statement to be a coroutine that
    // ExecuteRoutine can take.
    co_return;
}

// Starts the load in the next frame; refuses bad paths and loads without a running engine at once.
template <class T, class Read>
Platform::Promise<T> StartLoad(std::string_view path, OptionalEnvironment environment, Read read) {
    // Both refusals are reported through the promise and not thrown, so callers have one place to
    // handle errors. The copy handed to Load settles the one returned here.
    Platform::Promise<T> promise;
    if (auto refusal = StreamingAssets::CheckPath(path)) {
        promise.Reject(std::invalid_argument(*refusal));
        return promise;
    }
    if (!Engine::Application::isPlaying()) {
        promise.Reject(std::logic_error("StreamingAssets: no engine is running"));
        return promise;
    }
    // The path is copied into a string because the load runs after this call has returned, when
    // the caller's view may no longer be valid.
    MainThreadExecutor::ExecuteRoutine(
        Load<T>(std::string(path), environment, promise, std::move(read)));
    return promise;
}

// Removes the three bytes EF BB BF when the text starts with them, so a parser sees the first real
// character. GetFileBytes does not use this and delivers the file's bytes unchanged.
std::string DropByteOrderMark(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

// An environment variable that is set but empty counts as unset; the folder compiled in as
// DUNMERE_ASSETS_DIR is then used.
fs::path DevelopmentFolder() {
    if (const char* assets = std::getenv("DUNMERE_ASSETS"); assets != nullptr && *assets != '\0') {
        return fs::path(assets) / "StreamingAssets";
    }
    return fs::path(DUNMERE_ASSETS_DIR) / "StreamingAssets";
}

}  // namespace

Platform::Promise<std::string> StreamingAssets::GetFile(std::string_view pathInStreamingAsset,
                                                        OptionalEnvironment environment) {
    return StartLoad<std::string>(pathInStreamingAsset, environment, &DropByteOrderMark);
}

Platform::Promise<std::vector<std::uint8_t>> StreamingAssets::GetFileBytes(
    std::string_view pathInStreamingAsset, OptionalEnvironment environment) {
    return StartLoad<std::vector<std::uint8_t>>(
        pathInStreamingAsset, environment, [](std::string content) {
            return std::vector<std::uint8_t>(content.begin(), content.end());
        });
}

Platform::Promise<JSONArrayRef> StreamingAssets::GetArray(std::string_view path,
                                                          OptionalEnvironment environment) {
    // The continuation runs later and needs the name for its error text, so it captures an owned
    // copy and not the view.
    const std::string name(path);
    return GetFile(path, environment).Then([name](const std::string& text) {
        auto node = JSONNode::Parse(text);
        if (!node) {
            throw JSONException("The streaming-assets file " + name + " holds no JSON document");
        }
        return node.As<JSONArray>();
    });
}

Platform::Promise<JSONObjectRef> StreamingAssets::GetObject(std::string_view path,
                                                            OptionalEnvironment environment) {
    return GetArray(path, environment).Then([](const JSONArrayRef& array) -> JSONObjectRef {
        // A single object is stored as the first element of an array: [{"a":1}] gives the object,
        // while [] gives null. The null test comes first because GetArray yields null for a
        // document of another kind.
        if (!array || array->Count() == 0) {
            return {};
        }
        return array->Get(0).As<JSONObject>();
    });
}

void StreamingAssets::SaveArray(std::string_view, const JSONArrayRef&, OptionalEnvironment) {}

// SymbolsManager::Save calls this on each save; as it has no effect, the cache entry is what keeps
// the changed set.
void StreamingAssets::SaveObject(std::string_view, const JSONObjectRef&, OptionalEnvironment) {}

void StreamingAssets::WriteFile(std::string_view, std::string_view, OptionalEnvironment) {}

void StreamingAssets::WriteFile(std::string_view, const std::vector<std::uint8_t>&,
                                OptionalEnvironment) {}

void StreamingAssets::RemoveFile(std::string_view path, OptionalEnvironment environment) {
    const auto location = _getFilePath(path, environment);
    if (!location) {
        return;
    }
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link is left alone, as is a folder. The
    // error_code overloads keep a missing file or a failed removal from throwing.
    if (fs::is_regular_file(fs::symlink_status(*location, error))) {
        fs::remove(*location, error);
    }
}

std::string StreamingAssets::GetStreamingAssetPath(std::string_view path,
                                                   OptionalEnvironment environment) {
    const ENVIRONMENT env = environment ? *environment : WorkspaceSettings::GetEnvironment();
    // With STAGE, "application.json" becomes "STAGE_application.json", while "levels/one.json"
    // stays as it is because of its slash.
    if (NeedProdKey(path, env) || env == ENVIRONMENT::PRODUCTION) {
        return std::string(path);
    }
    return WorkspaceSettings::EnvironmentName(env) + "_" + std::string(path);
}

// The environment is ignored: the answer depends on the path alone. A slash anywhere is enough, so
// the prefix is never put in front of a folder name.
bool StreamingAssets::NeedProdKey(std::string_view path, OptionalEnvironment) {
    return path.find('/') != std::string_view::npos || path == WorkspaceSettings::FILE_PATH ||
           path == Services::DevTools::SymbolsManager::FILE_PATH;
}

std::optional<std::string> StreamingAssets::CheckPath(std::string_view path) {
    const auto refuse = [path](std::string_view why) {
        std::string text = "Refused streaming-assets path \"";
        // A NUL is shown as "?" because the text ends up in an exception whose what() is a C
        // string and would be cut off there.
        for (const char c : path) {
            text += c == '\0' ? '?' : c;
        }
        return text + "\": " + std::string(why);
    };
    if (path.find('\0') != std::string_view::npos) {
        return refuse("it holds a NUL byte");
    }
    // Must stay ahead of the segment loop, which splits at "/" only and would not see ".." between
    // backslashes.
    if (path.find('\\') != std::string_view::npos) {
        return refuse("backslashes are not allowed");
    }
    if (path.starts_with('/')) {
        return refuse("it must be relative");
    }
    std::size_t start = 0;
    // Compares whole segments, so "a..b" passes. For "a/.." the first round takes "a" (0 to 1);
    // the second starts at 2, finds no slash, ends at the size 4 and refuses "..". With a trailing
    // slash start equals the size, which substr accepts and returns as an empty segment.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") {
            return refuse("\"..\" is not allowed");
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<fs::path> StreamingAssets::_getFilePath(std::string_view path,
                                                      OptionalEnvironment environment) {
    if (Engine::Application::isPlaying() || CheckPath(path)) {
        return std::nullopt;
    }
    const fs::path folder = DevelopmentFolder();
    // Taken from the path without prefix, which gives the same folder: only names without a slash
    // get a prefix. A missing folder is created here, so asking for a location can change the
    // disk; a failure to create it is ignored.
    const fs::path parent = (folder / std::string(path)).parent_path();
    std::error_code error;
    if (!parent.empty() && !fs::exists(parent, error)) {
        fs::create_directories(parent, error);
    }
    return folder / GetStreamingAssetPath(path, environment);
}

}  // namespace Vorlin::Tools::Runtime
