// Parse and compact write of the SDK's JSON model against nlohmann-json and RapidJSON, in one run,
// over documents generated here from a fixed seed:
// - mixed_records: a 5 MB array of game saves and analytics events, with full-precision doubles,
//   13-digit time stamps, exponents, nulls, "\u" escapes and nested arrays;
// - small_documents: a batch of 10,000 documents of 30 to 120 bytes (save-store values, cache
//   entries, small events and replies), each parsed or written on its own;
// - cache_entries (1 MB) and backend_reply (100 kB): short decimals only, kept as extra cases.
// A parse includes freeing the document, for every library; a write makes a std::string. At the
// end one summary line per document, operation and peer gives the model's speed as a multiple of
// the peer's, from the median CPU times of this run, with the target where there is one.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

#include "SummaryReporter.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace {

namespace VJ = Vorlin::Libs::JSON;

// ---- documents ---------------------------------------------------------------------------------

// A small linear congruential generator: the same documents on every run and machine.
class Sequence {
  public:
    std::uint32_t Next() {
        m_State = m_State * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_State >> 33);
    }
    int Below(int aLimit) { return static_cast<int>(Next() % static_cast<std::uint32_t>(aLimit)); }
    bool Chance(int aOneIn) { return Below(aOneIn) == 0; }

  private:
    std::uint64_t m_State = 0x5EED;
};

constexpr std::string_view kWords[] = {
    "bronze", "trowel", "amphora", "shard",  "mosaic",  "coin",   "tablet", "relic",
    "temple", "well",   "north",   "cellar", "chamber", "golden", "buried", "ancient",
};
constexpr std::string_view kSites[] = {"Dunmere Hill", "Old Quarry", "Salt Marsh",
                                       "Ash Valley",   "Crow Ridge", "Sunken Fort"};

void AppendInteger(std::string& aOut, std::int64_t aValue) {
    char buffer[24];
    aOut.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, aValue).ptr);
}

// Shortest fixed notation, which every library here writes back unchanged.
void AppendDecimal(std::string& aOut, double aValue) {
    char buffer[32];
    aOut.append(
        buffer,
        std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::fixed).ptr);
}

// A quoted phrase of a few words; now and then with an escaped quote, a line break or an accent.
void AppendPhrase(std::string& aOut, Sequence& aSequence, int aWords) {
    aOut += '"';
    for (int i = 0; i < aWords; ++i) {
        if (i > 0) {
            aOut += ' ';
        }
        aOut += kWords[aSequence.Below(16)];
    }
    if (aSequence.Chance(8)) {
        aOut += " \\\"old\\\" one";
    }
    if (aSequence.Chance(16)) {
        aOut += "\\nsecond line";
    }
    if (aSequence.Chance(12)) {
        aOut += " caf\xC3\xA9";
    }
    aOut += '"';
}

void AppendId(std::string& aOut, std::string_view aPrefix, int aNumber) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", aNumber);
    aOut += '"';
    aOut += aPrefix;
    aOut += digits;
    aOut += '"';
}

// [{"data":[{...}],"lifetime":-1,"date":1766851200000}, ...] up to about 1 MB.
std::string CacheEntries() {
    constexpr std::size_t kSize = 1000 * 1000;
    Sequence sequence;
    std::string text = "[";
    for (int entry = 0; text.size() < kSize; ++entry) {
        if (entry > 0) {
            text += ',';
        }
        text += "{\"data\":[{\"id\":";
        AppendId(text, "relic_", entry);
        text += ",\"name\":";
        AppendPhrase(text, sequence, 2 + sequence.Below(3));
        text += ",\"rarity\":";
        AppendInteger(text, sequence.Below(5));
        text += ",\"price\":";
        AppendDecimal(text, (1 + sequence.Below(999999)) / 100.0);
        text += ",\"owned\":";
        text += sequence.Chance(2) ? "true" : "false";
        text += ",\"weight\":";
        AppendDecimal(text, (1 + sequence.Below(4000)) / 8.0);
        text += "}],\"lifetime\":-1,\"date\":";
        AppendInteger(text, 1766851200000LL + 1000LL * sequence.Below(86400 * 30));
        text += '}';
    }
    text += ']';
    return text;
}

// {"status":1,"data":{"user":{...},"expeditions":[...],"settings":{...}},"errors":[]}, about 100
// kB.
std::string BackendReply() {
    constexpr std::size_t kSize = 100 * 1000;
    Sequence sequence;
    std::string text = "{\"status\":1,\"data\":{\"user\":{\"id\":";
    AppendId(text, "player_", 4711);
    text += ",\"name\":";
    AppendPhrase(text, sequence, 2);
    text += ",\"level\":37,\"xp\":1284653,\"premium\":false,\"wallets\":[";
    constexpr std::string_view kWallets[] = {"COINS", "PREMIUM", "SOFT"};
    for (std::size_t i = 0; i < std::size(kWallets); ++i) {
        text += i > 0 ? ",{\"type\":\"" : "{\"type\":\"";
        text += kWallets[i];
        text += "\",\"amount\":";
        AppendInteger(text, sequence.Below(1000000));
        text += '}';
    }
    text += "]},\"expeditions\":[";
    for (int expedition = 0; text.size() < kSize - 200; ++expedition) {
        if (expedition > 0) {
            text += ',';
        }
        text += "{\"id\":";
        AppendId(text, "exp_", expedition);
        text += ",\"site\":{\"name\":\"";
        text += kSites[sequence.Below(6)];
        text += "\",\"depth\":";
        AppendInteger(text, 1 + sequence.Below(40));
        text += ",\"position\":[";
        AppendDecimal(text, sequence.Below(20000) / 4.0 - 2500.0);
        text += ',';
        AppendDecimal(text, sequence.Below(20000) / 4.0 - 2500.0);
        text += "]},\"started\":";
        AppendInteger(text, 1766851200000LL + 1000LL * sequence.Below(86400 * 30));
        text += ",\"progress\":";
        AppendDecimal(text, sequence.Below(101) / 100.0);
        text += ",\"finds\":[";
        const int finds = sequence.Below(6);
        for (int find = 0; find < finds; ++find) {
            text += find > 0 ? ",{\"name\":" : "{\"name\":";
            AppendPhrase(text, sequence, 1 + sequence.Below(3));
            text += ",\"value\":";
            AppendInteger(text, sequence.Below(50000));
            text += ",\"tags\":[";
            const int tags = 1 + sequence.Below(3);
            for (int tag = 0; tag < tags; ++tag) {
                text += tag > 0 ? ",\"" : "\"";
                text += kWords[sequence.Below(16)];
                text += '"';
            }
            text += "]}";
        }
        text += "],\"crew\":[";
        const int crew = 1 + sequence.Below(4);
        for (int member = 0; member < crew; ++member) {
            text += member > 0 ? "," : "";
            AppendId(text, "crew_", sequence.Below(1000));
        }
        text += "],\"done\":";
        text += sequence.Chance(3) ? "true" : "false";
        text += '}';
    }
    text += "],\"settings\":{\"music\":true,\"sfx\":0.75,\"language\":\"en\"}},\"errors\":[]}";
    return text;
}

// Shortest round-trip text of a double: up to 17 significant digits, an exponent when long.
void AppendShortest(std::string& aOut, double aValue) {
    char buffer[32];
    aOut.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, aValue).ptr);
}

// A double with all 53 bits of its fraction in use, between 0 and aScale.
double FullPrecision(Sequence& aSequence, double aScale) {
    const std::uint64_t bits = (std::uint64_t{aSequence.Next()} << 21) ^ aSequence.Next();
    return static_cast<double>(bits & ((std::uint64_t{1} << 53) - 1)) * 0x1p-53 * aScale;
}

// A quoted text with the escapes a backend or an analytics vendor sends: quotes, backslashes,
// "\/", control letters and "\u" escapes (accents, currency signs, a surrogate pair).
void AppendEscapedPhrase(std::string& aOut, Sequence& aSequence, int aWords) {
    constexpr std::string_view kEscapes[] = {
        "caf\\u00e9",   "\\u20ac 4.99", "\\\"rare\\\"",           "C:\\\\saves",  "a\\/b",
        "line\\nbreak", "tab\\tbed",    "\\ud83c\\udffa amphora", "Stra\\u00dfe",
    };
    aOut += '"';
    for (int i = 0; i < aWords; ++i) {
        if (i > 0) {
            aOut += ' ';
        }
        aOut += aSequence.Chance(4) ? kEscapes[aSequence.Below(9)] : kWords[aSequence.Below(16)];
    }
    aOut += '"';
}

void AppendTimeStamp(std::string& aOut, Sequence& aSequence) {
    AppendInteger(aOut,
                  1766851200000LL + aSequence.Below(86400 * 30) * 1000LL + aSequence.Below(1000));
}

// {"kind":"save",...}: a game save with coins in exponent form, full-precision timers and
// nested arrays of boosts that hold nulls.
void AppendSave(std::string& aOut, Sequence& aSequence, int aNumber) {
    aOut += "{\"kind\":\"save\",\"id\":";
    AppendId(aOut, "save_", aNumber);
    aOut += ",\"map\":\"";
    aOut += kSites[aSequence.Below(6)];
    aOut += "\",\"level\":";
    AppendInteger(aOut, 1 + aSequence.Below(200));
    aOut += ",\"coins\":";
    AppendShortest(aOut, (1 + aSequence.Below(999999)) * std::pow(10.0, 15 + aSequence.Below(60)));
    aOut += ",\"progress\":";
    AppendShortest(aOut, FullPrecision(aSequence, 1.0));
    aOut += ",\"remaining\":";
    AppendShortest(aOut, FullPrecision(aSequence, 86400.0));
    aOut += ",\"updated\":";
    AppendTimeStamp(aOut, aSequence);
    aOut += ",\"vip\":null,\"boosts\":[";
    const int boosts = 1 + aSequence.Below(4);
    for (int i = 0; i < boosts; ++i) {
        aOut += i > 0 ? ",[" : "[";
        AppendInteger(aOut, aSequence.Below(8));
        aOut += ',';
        AppendShortest(aOut, FullPrecision(aSequence, 10.0));
        aOut += aSequence.Chance(2) ? ",null]" : ",[1,2,3]]";
    }
    aOut += "],\"name\":";
    AppendEscapedPhrase(aOut, aSequence, 1 + aSequence.Below(3));
    aOut += ",\"flags\":{\"tutorial\":";
    aOut += aSequence.Chance(2) ? "true" : "false";
    aOut += ",\"sound\":";
    aOut += aSequence.Chance(2) ? "true" : "false";
    aOut += ",\"ads\":null}}";
}

// {"kind":"event",...}: an analytics event with small exponents, revenue and a few nulls.
void AppendEvent(std::string& aOut, Sequence& aSequence) {
    constexpr std::string_view kEvents[] = {"start game", "shown rewarded", "level up", "purchase",
                                            "excavation done"};
    aOut += "{\"kind\":\"event\",\"event\":\"";
    aOut += kEvents[aSequence.Below(5)];
    aOut += "\",\"ts\":";
    AppendTimeStamp(aOut, aSequence);
    aOut += ",\"params\":{\"placement\":";
    AppendEscapedPhrase(aOut, aSequence, 2);
    aOut += ",\"duration\":";
    AppendShortest(aOut, FullPrecision(aSequence, 120.0));
    aOut += ",\"revenue\":";
    AppendShortest(aOut, (1 + aSequence.Below(9999)) * 1e-9);
    aOut += ",\"country\":null,\"count\":";
    AppendInteger(aOut, aSequence.Below(100000));
    aOut += ",\"tags\":[";
    const int tags = aSequence.Below(4);
    for (int i = 0; i < tags; ++i) {
        aOut += i > 0 ? ",\"" : "\"";
        aOut += kWords[aSequence.Below(16)];
        aOut += '"';
    }
    aOut += "]},\"session\":";
    AppendId(aOut, "session_", aSequence.Below(100000));
    aOut += '}';
}

// [{save}, {event}, {event}, ...] up to about 5 MB: one save for every three events.
std::string MixedRecords() {
    constexpr std::size_t kSize = 5 * 1000 * 1000;
    Sequence sequence;
    std::string text = "[";
    for (int record = 0; text.size() < kSize; ++record) {
        if (record > 0) {
            text += ',';
        }
        if (record % 4 == 0) {
            AppendSave(text, sequence, record);
        } else {
            AppendEvent(text, sequence);
        }
    }
    text += ']';
    return text;
}

// 10,000 documents of 30 to 120 bytes, of the kinds the save store, the cache and the backend
// exchange one at a time.
std::vector<std::string> SmallDocuments() {
    constexpr int kCount = 10000;
    Sequence sequence;
    std::vector<std::string> documents;
    documents.reserve(kCount);
    while (documents.size() < kCount) {
        std::string text;
        switch (sequence.Below(5)) {
            case 0:  // a save-store value in its cache entry
                text = "{\"data\":[{\"value\":\"";
                AppendInteger(text, sequence.Below(100000));
                text += "\"}],\"lifetime\":-1,\"date\":";
                AppendTimeStamp(text, sequence);
                text += '}';
                break;
            case 1:  // a float value and a date
                text = "{\"data\":[{\"value\":\"";
                AppendShortest(text, FullPrecision(sequence, 1000.0));
                text += "\"}],\"lifetime\":-1,\"date\":";
                AppendTimeStamp(text, sequence);
                text += '}';
                break;
            case 2:  // a list of 64-bit integers
                text = "[";
                for (int i = 0, n = 1 + sequence.Below(8); i < n; ++i) {
                    text += i > 0 ? "," : "";
                    AppendTimeStamp(text, sequence);
                }
                text += ']';
                break;
            case 3:  // a small event
                text = "{\"event\":\"level up\",\"level\":";
                AppendInteger(text, sequence.Below(300));
                text += ",\"coins\":";
                AppendShortest(text, (1 + sequence.Below(9999)) * 1e18);
                text += ",\"ad\":null,\"name\":";
                AppendEscapedPhrase(text, sequence, 1);
                text += '}';
                break;
            default:  // a backend reply
                text = "{\"status\":1,\"data\":{\"amount\":";
                AppendInteger(text, sequence.Below(1000000));
                text += ",\"ratio\":";
                AppendShortest(text, FullPrecision(sequence, 2.0));
                text += "},\"errors\":[]}";
                break;
        }
        if (text.size() >= 30 && text.size() <= 120) {
            documents.push_back(std::move(text));
        }
    }
    return documents;
}

// ---- the check ---------------------------------------------------------------------------------

// What every library must keep of a document: nulls dropped (the model drops them by design) and
// every number as a double.
nlohmann::json Normalised(const nlohmann::json& aValue) {
    if (aValue.is_object()) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, member] : aValue.items()) {
            if (!member.is_null()) {
                object[key] = Normalised(member);
            }
        }
        return object;
    }
    if (aValue.is_array()) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : aValue) {
            if (!element.is_null()) {
                array.push_back(Normalised(element));
            }
        }
        return array;
    }
    if (aValue.is_number()) {
        return aValue.get<double>();
    }
    return aValue;
}

// Equal documents, numbers within the model's 15 significant digits (RapidJSON's default parse
// may also be an ulp off).
bool SameDocument(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::fabs(x - y) <= 1e-14 * std::max(std::fabs(x), std::fabs(y));
    }
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_object()) {
        for (const auto& [key, member] : a.items()) {
            const auto other = b.find(key);
            if (other == b.end() || !SameDocument(member, *other)) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameDocument(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

// ---- the three libraries -----------------------------------------------------------------------

std::string WriteRapid(const rapidjson::Document& aDocument) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    aDocument.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

struct Library {
    const char* name;
    // Parses every text (freeing each document) / writes every document parsed beforehand.
    void (*parse)(benchmark::State&, const std::vector<std::string>&);
    void (*write)(benchmark::State&, const std::vector<std::string>&);
    // The text written back from the library's own reading of aText.
    std::string (*roundTrip)(const std::string& aText);
};

void ParseModel(benchmark::State& aState, const std::vector<std::string>& aTexts) {
    for (auto _ : aState) {
        for (const std::string& text : aTexts) {
            VJ::JSONNodeRef document = VJ::JSON::Parse(text);
            benchmark::DoNotOptimize(document.get());
        }
    }
}

void WriteModel(benchmark::State& aState, const std::vector<std::string>& aTexts) {
    std::vector<VJ::JSONNodeRef> documents;
    for (const std::string& text : aTexts) {
        documents.push_back(VJ::JSON::Parse(text));
    }
    for (auto _ : aState) {
        for (const VJ::JSONNodeRef& document : documents) {
            std::string text = document->ToString();
            benchmark::DoNotOptimize(text.data());
        }
    }
}

std::string RoundTripModel(const std::string& aText) {
    return VJ::JSON::Parse(aText)->ToString();
}

void ParseNlohmann(benchmark::State& aState, const std::vector<std::string>& aTexts) {
    for (auto _ : aState) {
        for (const std::string& text : aTexts) {
            nlohmann::json document = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(document);
        }
    }
}

void WriteNlohmann(benchmark::State& aState, const std::vector<std::string>& aTexts) {
    std::vector<nlohmann::json> documents;
    for (const std::string& text : aTexts) {
        documents.push_back(nlohmann::json::parse(text));
    }
    for (auto _ : aState) {
        for (const nlohmann::json& document : documents) {
            std::string text = document.dump();
            benchmark::DoNotOptimize(text.data());
        }
    }
}

std::string RoundTripNlohmann(const std::string& aText) {
    return nlohmann::json::parse(aText).dump();
}

void ParseRapid(benchmark::State& aState, const std::vector<std::string>& aTexts) {
    for (auto _ : aState) {
        for (const std::string& text : aTexts) {
            rapidjson::Document document;
            document.Parse(text.c_str());
            benchmark::DoNotOptimize(document);
        }
    }
}

void WriteRapidBench(benchmark::State& aState, const std::vector<std::string>& aTexts) {
    std::vector<std::unique_ptr<rapidjson::Document>> documents;
    for (const std::string& text : aTexts) {
        documents.push_back(std::make_unique<rapidjson::Document>());
        documents.back()->Parse(text.c_str());
    }
    for (auto _ : aState) {
        for (const auto& document : documents) {
            std::string text = WriteRapid(*document);
            benchmark::DoNotOptimize(text.data());
        }
    }
}

std::string RoundTripRapid(const std::string& aText) {
    rapidjson::Document document;
    document.Parse(aText.c_str());
    return document.HasParseError() ? std::string() : WriteRapid(document);
}

constexpr Library kModel{"vorlin", ParseModel, WriteModel, RoundTripModel};
constexpr Library kNlohmann{"nlohmann", ParseNlohmann, WriteNlohmann, RoundTripNlohmann};
constexpr Library kRapid{"rapidjson", ParseRapid, WriteRapidBench, RoundTripRapid};
constexpr const Library* kLibraries[] = {&kModel, &kNlohmann, &kRapid};

// ---- the documents and their targets -----------------------------------------------------------

struct Target {
    double nlohmann;  // least speed against the peer; 0 for none
    double rapid;
};

struct Document {
    std::string name;
    std::vector<std::string> texts;  // one, or a batch
    Target parse;
    Target write;

    [[nodiscard]] std::size_t Bytes() const {
        std::size_t bytes = 0;
        for (const std::string& text : texts) {
            bytes += text.size();
        }
        return bytes;
    }
};

// Every library must read each text and write back what it read (nulls and precision aside),
// or the figures would compare different work.
void CheckRoundTrips(const Document& aDocument) {
    for (const std::string& text : aDocument.texts) {
        const nlohmann::json expected = Normalised(nlohmann::json::parse(text));
        for (const Library* library : kLibraries) {
            const std::string written = library->roundTrip(text);
            const nlohmann::json got = nlohmann::json::parse(written, nullptr, false);
            if (got.is_discarded() || !SameDocument(Normalised(got), expected)) {
                std::fprintf(stderr, "%s: %s does not write back the document it read\n",
                             aDocument.name.c_str(), library->name);
                std::exit(1);
            }
        }
    }
}

// ---- the summary -------------------------------------------------------------------------------

using BenchSupport::SummaryReporter;

std::string Name(std::string_view aOperation, const Document& aDocument, const Library& aLibrary) {
    return std::string(aOperation) + "/" + aDocument.name + "/" + aLibrary.name;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Document> documents = {
        {"mixed_records", {MixedRecords()}, {2.0, 0.4}, {2.0, 0.0}},
        {"small_documents", SmallDocuments(), {3.0, 0.0}, {3.0, 0.0}},
        {"cache_entries", {CacheEntries()}, {2.0, 1.0 / 3.0}, {2.0, 1.0 / 3.0}},
        {"backend_reply", {BackendReply()}, {2.0, 1.0 / 3.0}, {2.0, 1.0 / 3.0}},
    };
    for (const Document& document : documents) {
        CheckRoundTrips(document);
    }

    for (const char* operation : {"parse", "write"}) {
        const bool parse = std::string_view(operation) == "parse";
        for (const Document& document : documents) {
            for (const Library* library : kLibraries) {
                const auto function = parse ? library->parse : library->write;
                const std::vector<std::string>& texts = document.texts;
                const auto bytes = static_cast<std::int64_t>(document.Bytes());
                benchmark::RegisterBenchmark(
                    Name(operation, document, *library).c_str(),
                    [function, &texts, bytes](benchmark::State& aState) {
                        function(aState, texts);
                        aState.SetBytesProcessed(bytes * aState.iterations());
                    })
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }

    // By default each benchmark runs fifteen times for at least 0.1 s, the runs of all of them
    // shuffled together, so that a change in the machine's load falls on every library alike;
    // the ratios use the medians. Flags given on the command line come later and win.
    SummaryReporter reporter;
    if (!BenchSupport::RunInterleaved(argc, argv, 15, reporter, "0.1")) {
        return 1;
    }

    // Speed of the model as a multiple of each peer's: the peer's time over the model's.
    std::printf("\nSpeed of the model relative to each peer (higher is faster):\n");
    for (const char* operation : {"parse", "write"}) {
        const bool parse = std::string_view(operation) == "parse";
        for (const Document& document : documents) {
            const double model = reporter.Time(Name(operation, document, kModel));
            if (model <= 0.0) {
                continue;
            }
            const Target& target = parse ? document.parse : document.write;
            for (const Library* peer : {&kNlohmann, &kRapid}) {
                const double time = reporter.Time(Name(operation, document, *peer));
                if (time <= 0.0) {
                    continue;
                }
                const double ratio = time / model;
                const double least = peer == &kNlohmann ? target.nlohmann : target.rapid;
                char goal[48] = "(no target)";
                if (least > 0.0) {
                    std::snprintf(goal, sizeof goal, "(target >= %.2f) %s", least,
                                  ratio >= least ? "met" : "NOT MET");
                }
                std::printf("summary %-5s %-15s %7.0f kB  vs %-9s %5.2fx  %s\n", operation,
                            document.name.c_str(), static_cast<double>(document.Bytes()) / 1000,
                            peer->name, ratio, goal);
            }
        }
    }
    return 0;
}
