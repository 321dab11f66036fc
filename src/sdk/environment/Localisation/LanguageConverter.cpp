/*
 * Turns the engine's name for the system language into a short code by looking it up in one of two
 * lazily built maps, one for texts on the device and one for the backend. Both maps sit in one
 * shared state behind a single mutex: the public methods that touch them take the lock, while the
 * build helpers rely on their caller holding it. A lookup builds whatever is missing, so calling
 * Initialize first is optional.
 */
#include "sdk/environment/Localisation/LanguageConverter.h"

#include <memory>
#include <mutex>

#include "platform/engine/Application.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::Localization {
namespace {

// A null pointer means the table is not built yet. The maps are const, so a built table can only
// be dropped whole, as Reset does.
struct Tables {
    std::mutex lock;
    std::unique_ptr<const LanguageConverter::Table> supportedLanguageLocal;
    std::unique_ptr<const LanguageConverter::Table> supportedLanguageByBack;
};

Tables& State() {
    return Tools::ProcessState<Tables, &LanguageConverter::Reset>::Get();
}

// Lock held.
void BuildBack(Tables& tables) {
    if (!tables.supportedLanguageByBack) {
        tables.supportedLanguageByBack = std::make_unique<const LanguageConverter::Table>(
            LanguageConverter::Table{{"French", "fr"}, {"English", "en"}});
    }
}

// Lock held. Belarusian, Hebrew and Indonesian keep the older codes the backend and the shipped
// texts use ("by", "iw", "in").
void BuildLocal(Tables& tables) {
    if (!tables.supportedLanguageLocal) {
        tables.supportedLanguageLocal =
            std::make_unique<const LanguageConverter::Table>(LanguageConverter::Table{
                {"Afrikaans", "af"},  {"Arabic", "ar"},        {"Basque", "eu"},
                {"Belarusian", "by"}, {"Bulgarian", "bg"},     {"Catalan", "ca"},
                {"Chinese", "zh"},    {"Czech", "cs"},         {"Danish", "da"},
                {"Dutch", "nl"},      {"English", "en"},       {"Estonian", "et"},
                {"Faroese", "fo"},    {"Finnish", "fi"},       {"French", "fr"},
                {"German", "de"},     {"Greek", "el"},         {"Hebrew", "iw"},
                {"Hungarian", "hu"},  {"Icelandic", "is"},     {"Indonesian", "in"},
                {"Italian", "it"},    {"Japanese", "ja"},      {"Korean", "ko"},
                {"Latvian", "lv"},    {"Lithuanian", "lt"},    {"Norwegian", "no"},
                {"Polish", "pl"},     {"Portuguese", "pt"},    {"Romanian", "ro"},
                {"Russian", "ru"},    {"SerboCroatian", "sh"}, {"Slovak", "sk"},
                {"Slovenian", "sl"},  {"Spanish", "es"},       {"Swedish", "sv"},
                {"Thai", "th"},       {"Turkish", "tr"},       {"Ukrainian", "uk"},
                {"Vietnamese", "vi"}, {"Unknown", "en"},
            });
    }
}

}  // namespace

std::string LanguageConverter::SystemLanguage() {
    return Engine::Application::systemLanguage();
}

std::string LanguageConverter::GetSystemLanguageFormated() {
    return GetFromDictionnary(true);
}

std::string LanguageConverter::GetSystemLanguageFormatedForBack() {
    return GetFromDictionnary(false);
}

// With the system language at "German", the device table gives "de", while the backend table has
// no such entry and falls back to "en".
std::string LanguageConverter::GetFromDictionnary(bool local) {
    const std::string language = SystemLanguage();
    auto& tables = State();
    const std::scoped_lock guard(tables.lock);
    // This refers to the pointer itself rather than to the map, so it sees the table that the
    // builders store below.
    const auto& chosen = local ? tables.supportedLanguageLocal : tables.supportedLanguageByBack;
    if (!chosen) {
        BuildBack(tables);
        BuildLocal(tables);
    }
    if (const auto found = chosen->find(language); found != chosen->end()) {
        return found->second;
    }
    // Both tables must keep an "English" entry, since at() throws std::out_of_range without one.
    return chosen->at("English");
}

const LanguageConverter::Table* LanguageConverter::GetDictionary(bool local) {
    auto& tables = State();
    const std::scoped_lock guard(tables.lock);
    // The lock covers only the reading of the pointer. The caller uses the map after the lock is
    // released, so it must not hold on to it across a Reset.
    return local ? tables.supportedLanguageLocal.get() : tables.supportedLanguageByBack.get();
}

// Each step locks for itself; the mutex is not recursive, so it must not be held around these
// calls.
void LanguageConverter::Initialize() {
    BackInit();
    LocalInit();
}

void LanguageConverter::BackInit() {
    auto& tables = State();
    const std::scoped_lock guard(tables.lock);
    BuildBack(tables);
}

void LanguageConverter::LocalInit() {
    auto& tables = State();
    const std::scoped_lock guard(tables.lock);
    BuildLocal(tables);
}

void LanguageConverter::Reset() {
    auto& tables = State();
    const std::scoped_lock guard(tables.lock);
    tables.supportedLanguageLocal.reset();
    tables.supportedLanguageByBack.reset();
}

}  // namespace Vorlin::Services::Localization
