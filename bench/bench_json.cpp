// Parse and compact write of the SDK's JSON model against nlohmann-json and RapidJSON, over the
// same two documents: a 1 MB array of cache entries and a 100 kB backend reply, both generated here
// from a fixed seed. A parse includes freeing the document, for every library. At the end one
// summary line per document and operation gives the model's speed as a multiple of each peer's,
// from the CPU times measured in this run (the targets: at least 2 against nlohmann-json, at least
// 1/3 against RapidJSON).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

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

struct Document {
    std::string name;
    std::string text;
};

// ---- the three libraries -----------------------------------------------------------------------

std::string WriteRapid(const rapidjson::Document& aDocument) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    aDocument.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Every library must read the document and write it back as it was (nlohmann-json orders the
// members of its objects by key, so only its length is compared); otherwise the figures would
// compare different work.
void CheckRoundTrips(const Document& aDocument) {
    const auto fail = [&](const char* aLibrary) {
        std::fprintf(stderr, "%s: %s does not write back the document it read\n",
                     aDocument.name.c_str(), aLibrary);
        std::exit(1);
    };
    const VJ::JSONNodeRef model = VJ::JSON::Parse(aDocument.text);
    if (!model || model->ToString() != aDocument.text) {
        fail("the model");
    }
    if (nlohmann::json::parse(aDocument.text).dump().size() != aDocument.text.size()) {
        fail("nlohmann-json");
    }
    rapidjson::Document rapid;
    rapid.Parse(aDocument.text.c_str());
    if (rapid.HasParseError() || WriteRapid(rapid) != aDocument.text) {
        fail("RapidJSON");
    }
}

void ParseModel(benchmark::State& aState, const std::string& aText) {
    for (auto _ : aState) {
        VJ::JSONNodeRef document = VJ::JSON::Parse(aText);
        benchmark::DoNotOptimize(document.get());
    }
}

void ParseNlohmann(benchmark::State& aState, const std::string& aText) {
    for (auto _ : aState) {
        nlohmann::json document = nlohmann::json::parse(aText);
        benchmark::DoNotOptimize(document);
    }
}

void ParseRapid(benchmark::State& aState, const std::string& aText) {
    for (auto _ : aState) {
        rapidjson::Document document;
        document.Parse(aText.c_str());
        benchmark::DoNotOptimize(document);
    }
}

void WriteModel(benchmark::State& aState, const std::string& aText) {
    const VJ::JSONNodeRef document = VJ::JSON::Parse(aText);
    for (auto _ : aState) {
        std::string text = document->ToString();
        benchmark::DoNotOptimize(text.data());
    }
}

void WriteNlohmann(benchmark::State& aState, const std::string& aText) {
    const nlohmann::json document = nlohmann::json::parse(aText);
    for (auto _ : aState) {
        std::string text = document.dump();
        benchmark::DoNotOptimize(text.data());
    }
}

void WriteRapidBench(benchmark::State& aState, const std::string& aText) {
    rapidjson::Document document;
    document.Parse(aText.c_str());
    for (auto _ : aState) {
        std::string text = WriteRapid(document);
        benchmark::DoNotOptimize(text.data());
    }
}

using BenchFunction = void (*)(benchmark::State&, const std::string&);

struct Library {
    const char* name;
    BenchFunction parse;
    BenchFunction write;
};

constexpr Library kModel{"vorlin", ParseModel, WriteModel};
constexpr Library kPeers[] = {
    {"nlohmann", ParseNlohmann, WriteNlohmann},
    {"rapidjson", ParseRapid, WriteRapidBench},
};

// ---- the summary -------------------------------------------------------------------------------

// The console report, plus the CPU time per iteration of every benchmark: the median over its
// repetitions (the reported median when only aggregates are reported).
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& aRuns) override {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns) {
            if (run.error_occurred || run.iterations <= 0) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration) {
                m_Times[name].push_back(run.GetAdjustedCPUTime());
            } else if (run.aggregate_name == "median") {
                m_Medians[name] = run.GetAdjustedCPUTime();
            }
        }
    }

    // 0 when the benchmark did not run (filtered out).
    [[nodiscard]] double Time(const std::string& aName) const {
        if (const auto median = m_Medians.find(aName); median != m_Medians.end()) {
            return median->second;
        }
        const auto found = m_Times.find(aName);
        if (found == m_Times.end() || found->second.empty()) {
            return 0.0;
        }
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

  private:
    std::map<std::string, std::vector<double>> m_Times;
    std::map<std::string, double> m_Medians;
};

std::string Name(std::string_view aOperation, const Document& aDocument, const Library& aLibrary) {
    return std::string(aOperation) + "/" + aDocument.name + "/" + aLibrary.name;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Document> documents = {{"cache_entries", CacheEntries()},
                                             {"backend_reply", BackendReply()}};
    for (const Document& document : documents) {
        CheckRoundTrips(document);
    }

    for (const char* operation : {"parse", "write"}) {
        const bool parse = std::string_view(operation) == "parse";
        for (const Document& document : documents) {
            for (const Library* library : {&kModel, &kPeers[0], &kPeers[1]}) {
                const BenchFunction function = parse ? library->parse : library->write;
                const std::string& text = document.text;
                benchmark::RegisterBenchmark(
                    Name(operation, document, *library).c_str(),
                    [function, &text](benchmark::State& aState) {
                        function(aState, text);
                        aState.SetBytesProcessed(static_cast<std::int64_t>(text.size()) *
                                                 aState.iterations());
                    })
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }

    // By default each benchmark runs five times, the runs of all of them shuffled together, so
    // that a change in the machine's load while the benchmark runs falls on every library alike;
    // the ratios use the medians. Flags given on the command line come later and win.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1,
                     {repetitions.data(), interleaving.data(), aggregates.data()});
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Speed of the model as a multiple of each peer's: the peer's time over the model's.
    std::printf("\nSpeed of the model relative to each peer (higher is faster):\n");
    for (const char* operation : {"parse", "write"}) {
        for (const Document& document : documents) {
            const double model = reporter.Time(Name(operation, document, kModel));
            const double nlohmann = reporter.Time(Name(operation, document, kPeers[0]));
            const double rapid = reporter.Time(Name(operation, document, kPeers[1]));
            if (model <= 0.0 || nlohmann <= 0.0 || rapid <= 0.0) {
                continue;
            }
            const double vsNlohmann = nlohmann / model;
            const double vsRapid = rapid / model;
            std::printf(
                "summary %-6s %-14s %7.0f kB  vs nlohmann-json %5.2fx (target >= 2)  "
                "vs RapidJSON %5.2fx (target >= 0.33)  %s\n",
                operation, document.name.c_str(), static_cast<double>(document.text.size()) / 1000,
                vsNlohmann, vsRapid, vsNlohmann >= 2.0 && vsRapid >= 1.0 / 3.0 ? "met" : "NOT MET");
        }
    }
    return 0;
}
