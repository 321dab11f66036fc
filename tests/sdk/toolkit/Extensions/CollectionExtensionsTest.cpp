/*
 * Covers collection helpers: picks by index, shuffles, text forms, enumeration values, filters and
 * map merging. Most inputs are small literals with the expected result written out, while random
 * helpers are checked over many draws or by properties such as being a permutation. Empty input is
 * treated differently by each family: picks from an empty list throw std::out_of_range, whereas
 * the array and sequence helpers return a default value.
 */
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Random.h"
#include "sdk/toolkit/Extensions/ArrayExtension.h"
#include "sdk/toolkit/Extensions/DictionnaryExtensions.h"
#include "sdk/toolkit/Extensions/EnumUtils.h"
#include "sdk/toolkit/Extensions/IEnumerableExtensions.h"
#include "sdk/toolkit/Extensions/ListExtension.h"

namespace ExtensionFixtures {
// Both is the union of the Dig and Carry bits, 1 | 2 = 3. The gap before 8 makes a value differ
// from its position in the sorted list: Rest sits at position 4.
enum class Flags : int { None = 0, Dig = 1, Carry = 2, Both = 3, Rest = 8 };
}  // namespace ExtensionFixtures

// A specialisation has to be declared before the first use that would instantiate the template for
// this type, so it stands ahead of the tests.
template <>
struct Engine::EnumNames<ExtensionFixtures::Flags> {
    static constexpr bool defined = true;
    static std::vector<std::pair<ExtensionFixtures::Flags, const char*>> Names() {
        using F = ExtensionFixtures::Flags;
        // Deliberately not in numeric order.
        return {{F::Rest, "Rest"},
                {F::Carry, "Carry"},
                {F::None, "None"},
                {F::Both, "Both"},
                {F::Dig, "Dig"}};
    }
};

namespace {

using Vorlin::Tools::Extensions::EnumUtils;
namespace ListExtension = Vorlin::Tools::Extensions::ListExtension;
namespace ArrayExtension = Vorlin::Tools::Extensions::ArrayExtension;
namespace IEnumerableExtensions = Vorlin::Tools::Extensions::IEnumerableExtensions;
namespace DictionnaryExtensions = Vorlin::Tools::Extensions::DictionnaryExtensions;
using ExtensionFixtures::Flags;

using ExtensionsTest = TestHarness::EngineTest;

const std::vector<std::string> kThree = {"a", "b", "c"};

TEST_F(ExtensionsTest, IndexedPicksClampLoopAndPingPong) {
    struct Case {
        int index;
        const char* clamp;
        const char* loop;
        const char* pingPong;
    };
    // Looping takes the index modulo 3, so 8 gives position 2, "c". Ping-pong repeats the end
    // elements when it turns, a b c c b a, which makes a period of six: 9 falls on position 3, "c"
    // again.
    const std::vector<Case> cases = {
        {0, "a", "a", "a"}, {1, "b", "b", "b"}, {2, "c", "c", "c"},
        {3, "c", "a", "c"}, {4, "c", "b", "b"}, {5, "c", "c", "a"},
        {6, "c", "a", "a"}, {8, "c", "c", "c"}, {9, "c", "a", "c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListExtension::ClampElement(kThree, c.index), c.clamp) << c.index;
        EXPECT_EQ(ListExtension::LoopElement(kThree, c.index), c.loop) << c.index;
        EXPECT_EQ(ListExtension::PingPongElement(kThree, c.index), c.pingPong) << c.index;
    }
    // Clamping pulls a negative index up to 0, but the two cyclic picks refuse it instead of
    // counting from the end.
    EXPECT_EQ(ListExtension::ClampElement(kThree, -5), "a");
    EXPECT_THROW((void)ListExtension::LoopElement(kThree, -1), std::out_of_range);
    EXPECT_THROW((void)ListExtension::PingPongElement(kThree, -1), std::out_of_range);

    const std::vector<std::string> empty;
    EXPECT_THROW((void)ListExtension::ClampElement(empty, 0), std::out_of_range);
    EXPECT_THROW((void)ListExtension::LoopElement(empty, 0), std::out_of_range);
    EXPECT_THROW((void)ListExtension::PingPongElement(empty, 0), std::out_of_range);
    EXPECT_THROW((void)ListExtension::RandomElement(empty), std::out_of_range);

    // std::vector<bool> packs its elements and has no real bool to refer to, so a pick that bound
    // a reference to an element would break here. Index 7 clamps to the last element, false.
    EXPECT_TRUE(ListExtension::ClampElement(std::vector<bool>{true, false}, 7) == false);
}

TEST_F(ExtensionsTest, ShufflesReachEveryOrderAndKeepTheElements) {
    std::set<std::vector<int>> orders;
    // Three elements have 3! = 6 orders. Fixed seeds give the same set of shuffles on each run.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Engine::RandomSource random(seed);
        std::vector<int> list = {1, 2, 3};
        ListExtension::Shuffle(list, &random);
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u) << "every permutation, the unchanged one included";

    const std::vector<int> original = {1, 2, 3, 4, 5, 6, 7, 8};
    // Two generators with the same seed are needed because a shuffle advances the one it uses;
    // sharing one would feed the second shuffle different numbers.
    Engine::RandomSource a(42);
    Engine::RandomSource b(42);
    const auto copy = ListExtension::Shuffled(original, &a);
    EXPECT_EQ(copy, ListExtension::Shuffled(original, &b)) << "the given generator decides";
    EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), original.begin(), original.end()));
    EXPECT_EQ(original, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // With no generator given the order cannot be predicted, so only the set of elements is
    // compared.
    const auto clockSeeded = ListExtension::Shuffled(original);
    EXPECT_TRUE(std::is_permutation(clockSeeded.begin(), clockSeeded.end(), original.begin(),
                                    original.end()));

    std::array<int, 5> array = {1, 2, 3, 4, 5};
    const std::array<int, 5> arrayOriginal = array;
    ArrayExtension::Shuffle(array);
    EXPECT_TRUE(std::is_permutation(array.begin(), array.end(), arrayOriginal.begin(),
                                    arrayOriginal.end()));
    const auto arrayCopy = ArrayExtension::Shuffled(array);
    EXPECT_TRUE(
        std::is_permutation(arrayCopy.begin(), arrayCopy.end(), array.begin(), array.end()));

    Engine::RandomSource random(7);
    std::set<std::string> picked;
    for (int i = 0; i < 60; ++i) {
        picked.insert(ListExtension::RandomElement(kThree, &random));
    }
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(ExtensionsTest, FirstItemsRangesAndText) {
    const std::vector<int> list = {1, 2, 3};
    EXPECT_EQ(ListExtension::GetFirstXItem(list, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(ListExtension::GetFirstXItem(list, 0), std::vector<int>{});
    // Asking for more than the list holds returns all three elements, while a negative count
    // throws.
    auto all = ListExtension::GetFirstXItem(list, 10);
    all.push_back(4);
    EXPECT_EQ(list.size(), 3u) << "a copy, not the list itself";
    EXPECT_THROW((void)ListExtension::GetFirstXItem(list, -1), std::out_of_range);

    for (const auto& [index, inRange] :
         std::vector<std::pair<int, bool>>{{-1, false}, {0, true}, {2, true}, {3, false}}) {
        EXPECT_EQ(ListExtension::IsInRange(list, index), inRange) << index;
    }

    // The text is the count in brackets, then the elements joined by a comma, a newline and a tab,
    // with a closing newline that the empty list does not get. A bool is written as "True", not
    // "1".
    EXPECT_EQ(ListExtension::GetString(list), "[3]: 1,\n\t2,\n\t3\n");
    EXPECT_EQ(ListExtension::GetString(std::vector<bool>{true}), "[1]: True\n");
    EXPECT_EQ(ListExtension::GetString(std::vector<int>{}), "[0]: ");
    ListExtension::Print(list);
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "[3]: 1,\n\t2,\n\t3\n"));
}

TEST_F(ExtensionsTest, ArraysGiveDefaultsWhenEmpty) {
    // There is no element to return here, so the default of the element type comes back: 0 for
    // int, an empty text for std::string. A caller cannot tell this from a stored default.
    const std::array<int, 0> noInts{};
    const std::array<std::string, 0> noTexts{};
    EXPECT_EQ(ArrayExtension::First(noInts), 0);
    EXPECT_EQ(ArrayExtension::Last(noInts), 0);
    EXPECT_EQ(ArrayExtension::Random(noInts), 0);
    EXPECT_EQ(ArrayExtension::First(noTexts), "");
    EXPECT_EQ(ArrayExtension::Last(noTexts), "");
    EXPECT_EQ(ArrayExtension::First(std::vector<double>{}), 0.0);

    const int numbers[] = {4, 5, 6};
    EXPECT_EQ(ArrayExtension::First(numbers), 4);
    EXPECT_EQ(ArrayExtension::Last(numbers), 6);
    for (int i = 0; i < 20; ++i) {
        const int drawn = ArrayExtension::Random(numbers);
        EXPECT_TRUE(drawn >= 4 && drawn <= 6) << drawn;
    }
    // Arrays are written on one line without a closing newline, unlike the list form.
    EXPECT_EQ(ArrayExtension::ArrayText(numbers), "[3]: 4, 5, 6");
    ArrayExtension::Print(std::span<const int>(numbers));
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "[3]: 4, 5, 6"));
}

TEST_F(ExtensionsTest, EnumerationValuesInNumericOrder) {
    const std::vector<Flags> ascending = {Flags::None, Flags::Dig, Flags::Carry, Flags::Both,
                                          Flags::Rest};
    EXPECT_EQ(EnumUtils<Flags>::GetValues(), ascending);
    // The argument only selects the enumeration type; passing Rest still returns all five values.
    EXPECT_EQ(EnumUtils<Flags>::GetEnumValues(Flags::Rest), ascending);
    EXPECT_EQ(EnumUtils<Flags>::GetValuesAsList(), ascending);
    // The index counts positions in the sorted values, not the values themselves: 6 modulo 5 is 1,
    // which is Dig.
    EXPECT_EQ(EnumUtils<Flags>::LoopElement(6), Flags::Dig);
    EXPECT_THROW((void)EnumUtils<Flags>::LoopElement(-1), std::out_of_range);

    std::set<Flags> drawn;
    // These draws are unseeded. If they are uniform, the chance that one of five values is missed
    // in 100 draws is about one in a billion.
    for (int i = 0; i < 100; ++i) {
        drawn.insert(EnumUtils<Flags>::RandomElement());
    }
    EXPECT_EQ(drawn.size(), ascending.size());

    struct Case {
        Flags me;
        Flags flag;
        bool has;
    };
    // All bits of the flag must be present, not just some: Dig & Both is 1, which is not 3, so
    // that case is false. None has no bits to miss and is therefore contained in every value.
    for (const auto& c : std::vector<Case>{{Flags::Both, Flags::Dig, true},
                                           {Flags::Both, Flags::Both, true},
                                           {Flags::Dig, Flags::Both, false},
                                           {Flags::Rest, Flags::None, true},
                                           {Flags::Carry, Flags::Dig, false}}) {
        EXPECT_EQ(EnumUtils<Flags>::HasFlag(c.me, c.flag), c.has)
            << static_cast<int>(c.me) << " " << static_cast<int>(c.flag);
    }
}

TEST_F(ExtensionsTest, SequenceHelpers) {
    const std::vector<int> bas = {1, 2};
    EXPECT_EQ(IEnumerableExtensions::Add(bas, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bas.size(), 2u);

    // The pointer is typed so that the element type, and with it the default, can be deduced from
    // a null.
    const std::vector<int>* missing = nullptr;
    const std::vector<int> empty;
    EXPECT_EQ(IEnumerableExtensions::GetRandomIndex(missing), 0);
    // The 0 returned for an empty sequence is not a usable index, so callers must check for
    // emptiness before indexing with it.
    EXPECT_EQ(IEnumerableExtensions::GetRandomIndex(empty), 0);
    EXPECT_EQ(IEnumerableExtensions::GetRandomElement(missing), 0);
    EXPECT_EQ(IEnumerableExtensions::GetRandomElement(std::vector<std::string>{}), "");
    const std::vector<int> several = {7, 8, 9};
    for (int i = 0; i < 20; ++i) {
        const int index = IEnumerableExtensions::GetRandomIndex(several);
        EXPECT_TRUE(index >= 0 && index < 3) << index;
    }

    const auto even = [](const int& v) { return v % 2 == 0; };
    std::vector<int> numbers = {1, 2, 3, 4, 5};
    // Matching elements are removed, not kept, and the same container is returned by reference, as
    // the compared addresses show.
    EXPECT_EQ(&IEnumerableExtensions::RemoveFilter(numbers, even), &numbers);
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 5}));
    std::vector<int> none;
    EXPECT_TRUE(IEnumerableExtensions::RemoveFilter(none, even).empty());

    std::vector<std::string> letters = {"a", "b", "a"};
    // Matches are removed and one replacement for each is appended at the end, so the order
    // changes; replacing in place would give c, b, c.
    IEnumerableExtensions::ReplaceFilter(letters, std::string("c"),
                                         [](const std::string& v) { return v == "a"; });
    EXPECT_EQ(letters, (std::vector<std::string>{"b", "c", "c"}));
}

TEST_F(ExtensionsTest, DictionaryMergesFusesClearsAndWrites) {
    // The flag matters only for "k", which both maps hold: it ends as 2 with replacement and 1
    // without. The new key "m" is added either way.
    for (const bool replace : {false, true}) {
        std::map<std::string, int> dict = {{"k", 1}, {"a", 0}};
        DictionnaryExtensions::Add(dict, std::map<std::string, int>{{"k", 2}, {"m", 3}}, replace);
        EXPECT_EQ(dict, (std::map<std::string, int>{{"a", 0}, {"k", replace ? 2 : 1}, {"m", 3}}))
            << replace;
    }

    // The earliest map wins on a duplicate key, so "k" stays 1. The order of the maps therefore
    // matters.
    const auto fused = DictionnaryExtensions::Fuse(
        {std::map<std::string, int>{{"k", 1}}, std::map<std::string, int>{{"k", 2}, {"m", 3}}});
    EXPECT_EQ(fused, (std::map<std::string, int>{{"k", 1}, {"m", 3}}));
    const std::vector<std::unordered_map<int, int>> maps = {{{1, 10}}, {{1, 11}, {2, 20}}};
    EXPECT_EQ(DictionnaryExtensions::Fuse(maps), (std::unordered_map<int, int>{{1, 10}, {2, 20}}));

    std::map<std::string, std::vector<int>> lists = {{"a", {1, 2}}, {"b", {3}}};
    // The values are emptied but their keys stay in the map.
    DictionnaryExtensions::DeepClear(lists);
    EXPECT_EQ(lists, (std::map<std::string, std::vector<int>>{{"a", {}}, {"b", {}}}));

    // Types are written with .NET names, Int32 for int. Each entry starts with its own newline, so
    // the text has no trailing one and an empty map leaves just the header.
    EXPECT_EQ(DictionnaryExtensions::IntoString(std::map<std::string, int>{{"a", 1}, {"b", 2}}),
              "Directory<String, Int32> :\nKey : a - Value : 1\nKey : b - Value : 2");
    EXPECT_EQ(DictionnaryExtensions::IntoString(std::map<int, bool>{}),
              "Directory<Int32, Boolean> :");
}

}  // namespace
