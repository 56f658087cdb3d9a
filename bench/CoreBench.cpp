// The core containers against the standard library, measured side by side in
// every iteration so that both see the same machine state. Each benchmark's
// own time is the engine's; the counters give both per-operation times and
// "std/engine", the standard container's time over the engine's (above 1:
// the engine is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/HashTable.h"
#include "core/HashTableIterator.h"
#include "core/HashTableKey_StringId.h"
#include "core/StringId.h"
#include "core/StringIdTable.h"

namespace {

using Clock = std::chrono::steady_clock;
using Table = HashTable<HashTableKey_StringId, int>;

struct StringIdHasher {
    size_t operator()(StringId id) const { return id.GetHash(); }
};
using StdMap = std::unordered_map<StringId, int, StringIdHasher>;

char FoldCase(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

struct CaseInsensitiveHash {
    size_t operator()(const std::string& text) const { return StringIdHash(text.c_str()); }
};
struct CaseInsensitiveEqual {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return FoldCase(x) == FoldCase(y);
               });
    }
};
using StdSet = std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual>;

// Two kinds of name the engine keys its tables with. Numbered names (frames,
// generated assets) differ only in a few digits, which leaves the low bits of
// their hashes poorly spread; written names (states, files, XML elements)
// differ throughout.
enum NameKind { kNumbered = 0, kWritten = 1 };

std::vector<std::string> MakeTexts(int count, const char* group, int kind)
{
    static const char* const syllables[] = {"ka",  "lo",  "mi",  "ru",  "te",  "vo",  "shi",
                                            "dan", "pel", "qui", "bra", "nox", "fen", "sul",
                                            "tor", "wy",  "zep", "hal", "gri", "o"};
    static const char* const folders[] = {"Texture", "Sprite", "Font", "State", "Music", "Interface"};
    std::mt19937 random(static_cast<unsigned>(count) * 31u + static_cast<unsigned>(kind));
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(count));
    char text[96];
    for (int i = 0; i < count; ++i) {
        if (kind == kNumbered) {
            std::snprintf(text, sizeof(text), "%s/Sprite_%d.png", group, i);
        } else {
            std::string word;
            for (int s = 0; s < 4; ++s)
                word += syllables[random() % std::size(syllables)];
            // The index keeps the names distinct; it is not their only difference.
            std::snprintf(text,
                          sizeof(text),
                          "%s/%s/%s%d.png",
                          group,
                          folders[random() % std::size(folders)],
                          word.c_str(),
                          i);
        }
        texts.emplace_back(text);
    }
    return texts;
}

std::vector<StringId> MakeIds(int count, const char* group, int kind)
{
    std::vector<StringId> ids;
    for (const std::string& text : MakeTexts(count, group, kind))
        ids.emplace_back(text.c_str());
    return ids;
}

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Times the two halves of an iteration and reports them as counters.
class Pair {
public:
    explicit Pair(benchmark::State& measured)
        : state(measured)
    { }

    void Record(Clock::time_point start, Clock::time_point engineDone, Clock::time_point stdDone)
    {
        double engine = Seconds(start, engineDone);
        engineSeconds += engine;
        stdSeconds += Seconds(engineDone, stdDone);
        state.SetIterationTime(engine);
    }

    void Report(int operationsPerIteration)
    {
        double operations = static_cast<double>(state.iterations()) * operationsPerIteration;
        state.counters["engine_ns"] = engineSeconds * 1e9 / operations;
        state.counters["std_ns"] = stdSeconds * 1e9 / operations;
        state.counters["std/engine"] = stdSeconds / engineSeconds;
        state.SetItemsProcessed(static_cast<int64_t>(operations));
    }

private:
    benchmark::State& state;
    double engineSeconds = 0;
    double stdSeconds = 0;
};

// Lookups of keys that are present (hits) or not (misses), in random order.
void BM_HashTableFind_vs_unordered_map(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    bool hits = state.range(1) != 0;
    int kind = static_cast<int>(state.range(2));
    std::vector<StringId> stored = MakeIds(count, "Stored", kind);
    std::vector<StringId> probes = hits ? stored : MakeIds(count, "Missing", kind);
    std::shuffle(probes.begin(), probes.end(), std::mt19937(7));
    std::vector<HashTableKey_StringId> probeKeys(probes.begin(), probes.end());

    Table table;
    StdMap map;
    for (int i = 0; i < count; ++i) {
        table.Insert(HashTableKey_StringId(stored[i]), i);
        map.emplace(stored[i], i);
    }

    Pair pair(state);
    for (auto _ : state) {
        long engineSum = 0, stdSum = 0;
        Clock::time_point start = Clock::now();
        for (const HashTableKey_StringId& key : probeKeys) {
            HashTableIterator<HashTableKey_StringId, int> iterator(table);
            if (iterator.Find(key))
                engineSum += iterator.GetCurrent();
        }
        benchmark::DoNotOptimize(std::as_const(engineSum));
        Clock::time_point engineDone = Clock::now();
        for (StringId id : probes) {
            auto found = map.find(id);
            if (found != map.end())
                stdSum += found->second;
        }
        benchmark::DoNotOptimize(std::as_const(stdSum));
        pair.Record(start, engineDone, Clock::now());
        if (engineSum != stdSum)
            state.SkipWithError("the containers disagree");
    }
    pair.Report(count);
}
BENCHMARK(BM_HashTableFind_vs_unordered_map)
    ->ArgNames({"keys", "hits", "written"})
    ->ArgsProduct({{100, 1000, 50000}, {1, 0}, {kNumbered, kWritten}})
    ->UseManualTime();

// Filling an empty container, growth included.
void BM_HashTableInsert_vs_unordered_map(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    std::vector<StringId> ids = MakeIds(count, "Inserted", static_cast<int>(state.range(1)));
    std::vector<HashTableKey_StringId> keys(ids.begin(), ids.end());

    Pair pair(state);
    for (auto _ : state) {
        Table table;
        StdMap map;
        Clock::time_point start = Clock::now();
        for (int i = 0; i < count; ++i)
            table.Insert(keys[i], i);
        benchmark::ClobberMemory();
        Clock::time_point engineDone = Clock::now();
        for (int i = 0; i < count; ++i)
            map.emplace(ids[i], i);
        benchmark::ClobberMemory();
        pair.Record(start, engineDone, Clock::now());
    }
    pair.Report(count);
}
BENCHMARK(BM_HashTableInsert_vs_unordered_map)
    ->ArgNames({"keys", "written"})
    ->ArgsProduct({{100, 1000, 50000}, {kNumbered, kWritten}})
    ->UseManualTime();

// Interning texts never seen before, into a fresh table each time.
void BM_StringIdInternNew_vs_unordered_set(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    std::vector<std::string> texts = MakeTexts(count, "Fresh", static_cast<int>(state.range(1)));

    Pair pair(state);
    for (auto _ : state) {
        StringIdTable table;
        StdSet set;
        Clock::time_point start = Clock::now();
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(table.Intern(text.c_str(), StringIdHash(text.c_str())));
        Clock::time_point engineDone = Clock::now();
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(set.insert(text).first);
        pair.Record(start, engineDone, Clock::now());
    }
    pair.Report(count);
}
BENCHMARK(BM_StringIdInternNew_vs_unordered_set)
    ->ArgNames({"texts", "written"})
    ->ArgsProduct({{100, 1000, 50000}, {kNumbered, kWritten}})
    ->UseManualTime();

// Building identifiers of texts already interned, in another letter case:
// the everyday path of StringId("...").
void BM_StringIdInternExisting_vs_unordered_set(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    std::vector<std::string> texts = MakeTexts(count, "Known", static_cast<int>(state.range(1)));
    StdSet set;
    for (const std::string& text : texts) {
        StringId id(text.c_str());
        set.insert(text);
    }
    for (std::string& text : texts)
        std::transform(text.begin(), text.end(), text.begin(), [](char c) {
            return static_cast<char>(std::tolower(c));
        });
    std::shuffle(texts.begin(), texts.end(), std::mt19937(11));

    Pair pair(state);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(StringId(text.c_str()));
        Clock::time_point engineDone = Clock::now();
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(set.insert(text).first);
        pair.Record(start, engineDone, Clock::now());
    }
    pair.Report(count);
}
BENCHMARK(BM_StringIdInternExisting_vs_unordered_set)
    ->ArgNames({"texts", "written"})
    ->ArgsProduct({{100, 1000, 50000}, {kNumbered, kWritten}})
    ->UseManualTime();

} // namespace
