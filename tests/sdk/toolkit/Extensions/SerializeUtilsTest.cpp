/*
 * Writes records to XML and reads them back, guided by compile-time tables: XmlType names a
 * record's element and lists its fields, and EnumNames gives an enum its words. The Chest record
 * mixes text, numbers, a flag, enums, lists, a nested record and an optional, so one comparison of
 * whole records covers them together. Further tests feed in hand-written XML to fix what is
 * tolerated, what makes the whole read fail, and how null arguments are reported.
 */
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/FieldTraits.h"
#include "sdk/toolkit/Extensions/SerializeUtils.h"

namespace XmlFixtures {

// The jump to 7 keeps a value apart from its position in the list: reading 7 must give Relic,
// although it is the third name.
enum class Kind { Coins = 0, Map = 1, Relic = 7 };
// Deliberately has no EnumNames, so it is written as its number.
enum class Bare { Zero, One };

struct Loot {
    std::string id;
    int amount = 0;
    friend bool operator==(const Loot&, const Loot&) = default;
};

struct Chest {
    std::string title;
    std::int64_t price = 0;
    float ratio = 0.0f;
    double weight = 0.0;
    bool locked = false;
    Kind kind = Kind::Coins;
    Bare bare = Bare::Zero;
    std::vector<std::string> tags;
    std::vector<Loot> loot;
    Loot best;
    std::optional<int> limit;
    // Member by member and exact, floating point included, so the written text must carry enough
    // digits to restore the same bits.
    friend bool operator==(const Chest&, const Chest&) = default;
};

}  // namespace XmlFixtures

// A specialization has to be declared before the first use that needs it, so this one and the
// XmlType tables stand ahead of the tests.
template <>
struct Engine::EnumNames<XmlFixtures::Kind> {
    static constexpr bool defined = true;
    static std::vector<std::pair<XmlFixtures::Kind, const char*>> Names() {
        return {{XmlFixtures::Kind::Coins, "Coins"},
                {XmlFixtures::Kind::Map, "Map"},
                {XmlFixtures::Kind::Relic, "Relic"}};
    }
};

template <>
struct Vorlin::Tools::Class::XmlType<XmlFixtures::Loot> {
    static constexpr const char* name = "Loot";
    static constexpr auto fields = std::make_tuple(XmlField("id", &XmlFixtures::Loot::id),
                                                   XmlField("amount", &XmlFixtures::Loot::amount));
};

template <>
struct Vorlin::Tools::Class::XmlType<XmlFixtures::Chest> {
    using C = XmlFixtures::Chest;
    static constexpr const char* name = "Chest";
    // Reading and writing know only the fields listed here. A new member of Chest left out of this
    // list would come back with its default and break the round trip.
    static constexpr auto fields = std::make_tuple(
        XmlField("title", &C::title), XmlField("price", &C::price), XmlField("ratio", &C::ratio),
        XmlField("weight", &C::weight), XmlField("locked", &C::locked), XmlField("kind", &C::kind),
        XmlField("bare", &C::bare), XmlField("tags", &C::tags), XmlField("loot", &C::loot),
        XmlField("best", &C::best), XmlField("limit", &C::limit));
};

namespace {

using namespace Vorlin::Tools::Class;
using XmlFixtures::Chest;

Chest Sample() {
    Chest chest;
    // Holds all five characters that XML has predefined entities for.
    chest.title = "Tom & \"Jerry\" <gold> 'x'";
    // Too large for 32 bits, so narrowing anywhere on the way would change it.
    chest.price = -9000000000;
    chest.ratio = 0.1f;
    // A double can need 17 significant digits to read back unchanged; 0.333333 would compare
    // unequal.
    chest.weight = 1.0 / 3.0;
    chest.locked = true;
    chest.kind = XmlFixtures::Kind::Relic;
    chest.bare = XmlFixtures::Bare::One;
    // An empty item must not be dropped, nor the spaces around a word trimmed.
    chest.tags = {"old", "", "  spaced  "};
    chest.loot = {{"amulet", 2}, {"coin", 50}};
    chest.best = {"crown", 1};
    chest.limit = 3;
    return chest;
}

TEST(SerializeUtilsTest, RecordsRoundTrip) {
    const Chest chest = Sample();
    const std::string xml = SerializeUtils::XmlSerialize(chest);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<kind>Relic</kind>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<bare>1</bare>"), std::string::npos) << xml;
    // Items of a list take the record's own element name, while a single nested record such as
    // best is written under its field's name.
    EXPECT_NE(xml.find("<Loot>"), std::string::npos) << xml;
    EXPECT_EQ(SerializeUtils::XmlDeserialize<Chest>(xml), chest);

    Chest plain;  // an empty optional is left out and reads back empty
    const std::string plainXml = SerializeUtils::XmlSerialize(&plain);
    EXPECT_EQ(plainXml.find("<limit>"), std::string::npos);
    EXPECT_EQ(SerializeUtils::XmlDeserialize<Chest>(plainXml), plain);

    Chest odd;
    odd.weight = INFINITY;
    odd.ratio = -INFINITY;
    const auto back = SerializeUtils::XmlDeserialize<Chest>(SerializeUtils::XmlSerialize(odd));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->weight, INFINITY);
    EXPECT_EQ(back->ratio, -INFINITY);
}

TEST(SerializeUtilsTest, ReadingKeepsDefaultsAndIgnoresStrangers) {
    // Spaces around a number are skipped, 1 counts as true, and an enum may be given by number.
    // The unknown colour element and the int among the string tags are passed over without failing
    // the read.
    const auto chest = SerializeUtils::XmlDeserialize<Chest>(
        "<Chest><price> 12 </price><locked>1</locked><colour>red</colour>"
        "<tags><string>a</string><int>4</int></tags><kind>7</kind></Chest>");
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->price, 12);
    EXPECT_TRUE(chest->locked);
    EXPECT_EQ(chest->tags, std::vector<std::string>{"a"});
    EXPECT_EQ(chest->kind, XmlFixtures::Kind::Relic);
    EXPECT_EQ(chest->title, "");
    EXPECT_FALSE(chest->limit);
}

TEST(SerializeUtilsTest, BadInputGivesNothingAndNullsAreNamed) {
    // Well-formed but nested far too deep to read.
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<a>";
    }
    for (int i = 0; i < 100000; ++i) {
        deep += "</a>";
    }
    // The root is right and best is a real field. Further best elements inside it are unknown to
    // Loot and would normally be skipped, so it is the depth that makes this text fail.
    std::string deepChest = "<Chest>";
    for (int i = 0; i < 300; ++i) {
        deepChest += "<best>";
    }
    for (int i = 0; i < 300; ++i) {
        deepChest += "</best>";
    }
    deepChest += "</Chest>";
    const std::vector<std::string> bad = {
        "",
        "not xml at all",
        "<Chest>",
        "<Chest><title>x</Chest>",
        "<Other/>",
        "<Chest><price>abc</price></Chest>",
        "<Chest><price>1.5</price></Chest>",
        "<Chest><locked>yes</locked></Chest>",
        "<Chest><ratio>fast</ratio></Chest>",
        "<Chest><kind>Lake</kind></Chest>",
        "<Chest><loot><Loot><amount>99999999999</amount></Loot></loot></Chest>",
        deep,
        deepChest,
    };
    // One bad value refuses the whole record, however deep it sits: 99999999999 does not fit the
    // int in a nested Loot. Nothing partly filled is handed back.
    for (const auto& text : bad) {
        EXPECT_FALSE(SerializeUtils::XmlDeserialize<Chest>(text)) << text.substr(0, 80);
    }

    // A null argument is treated as the caller's mistake and throws, naming the parameter, whereas
    // bad text just gives an empty result. The casts give the bare null a type to choose the
    // overload by.
    try {
        (void)SerializeUtils::XmlSerialize(static_cast<const Chest*>(nullptr));
        ADD_FAILURE() << "no error for a null record";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'obj'"), std::string::npos);
    }
    try {
        (void)SerializeUtils::XmlDeserialize<Chest>(static_cast<const char*>(nullptr));
        ADD_FAILURE() << "no error for a null text";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'xml'"), std::string::npos);
    }
}

}  // namespace
