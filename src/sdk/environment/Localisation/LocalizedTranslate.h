#pragma once
// LocalizedTranslate: the process's translation table, keys to texts per language code, filled
// from a JSON file of the streaming-assets folder (or from a backend route on request).
//
//   LocalizedTranslate::Init(std::nullopt, "translations.json");    // fills in the next frame
//   std::string play = LocalizedTranslate::GetLocalized("menu_play");  // system language
//   std::string quit = LocalizedTranslate::GetLocalized("quit", "fr");
//
// The file is one object. A member whose value is an object of texts is an entry (its members
// map language codes to texts); a member whose first member is an object is a group, and the
// entries directly in it get the key group + "_" + entry:
//
//   {"menu": {"play": {"en": "Play", "fr": "Jouer"}}, "quit": {"en": "Quit"}}
//   -> "menu_play", "quit"
//
// A lookup falls back to the English text, then to the key itself. Members that cannot be read
// (not an object, an empty object, a key seen before) are skipped with a warning. Until the fill
// completes lookups return their keys. Main thread only.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/promise/Promise.h"
#include "sdk/environment/Localisation/WordTranslation.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Localization {

class LocalizedTranslate : public std::enable_shared_from_this<LocalizedTranslate> {
  public:
    using WordTranslationRef = Libs::JSON::JSONRef<WordTranslation>;
    using Table = std::map<std::string, WordTranslationRef, std::less<>>;

    // The instance; made on the first call with a route or a path, which starts filling it from
    // the file at path. Later calls return it and ignore their arguments. Null when there is no
    // instance and both arguments are absent.
    static LocalizedTranslate* Init(const std::optional<std::string>& route,
                                    const std::optional<std::string>& path);
    // The text of key in the language (the system language's device code when absent); the
    // English text when the entry lacks that language; key itself when there is neither, or no
    // entry. Throws std::logic_error "LocalizedTranslate not initialized." before Init.
    [[nodiscard]] static std::string GetLocalized(
        std::string_view key, const std::optional<std::string>& language = std::nullopt);
    [[nodiscard]] static bool IsInitialized();
    // Forgets the instance, as in a fresh process; loads still under way then change nothing.
    static void Reset();

    // Replaces the table with the entries of the data object of the backend's reply to a post
    // to route (no parameters, 5000 ms); true when it did. Without a route, and for a reply that
    // is not a success, the table stays and the promise resolves false. A failed request rejects
    // with the web layer's error.
    Platform::Promise<bool> LoadBack(const std::optional<std::string>& route);
    // Adds the entries of the streaming-assets file at path; the promise resolves once the file
    // is read. Any failure (no file, "Invalid Content.", an unreadable member) is logged; the
    // entries added before it stay.
    Platform::Promise<void> LoadLocalFile(const std::optional<std::string>& path);
    // Adds the entries of js (see above), their keys prefixed with upperKey + "_" when upperKey
    // is not empty. Entries already in the table are kept.
    void FillDictionary(const Libs::JSON::JSONObjectRef& js, std::string_view upperKey);

    [[nodiscard]] const std::optional<std::string>& routeToBack() const { return _routeToBack; }
    [[nodiscard]] const Table& translates() const { return _translates; }

    // Made by Init only; public for std::make_shared.
    struct Token {
        explicit Token() = default;
    };
    LocalizedTranslate(Token, std::optional<std::string> route);

  private:
    void Start(const std::optional<std::string>& path);

    Table _translates;
    std::optional<std::string> _routeToBack;
};

}  // namespace Vorlin::Services::Localization
