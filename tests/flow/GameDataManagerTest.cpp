/*
 * Checks the saved game document: its exact stored text, its numbers, its lookups and the
 * validation that decides whether a stored text can be resumed. A holder loads the text from the
 * registered key-value store when its scene wakes, works on the document in memory, and writes it
 * back only on Store. Most tests therefore put a text in the store, make a holder, and look at the
 * holder or at the store again. The service registry and GameDataManager::instance are shared by
 * the whole process, so the tests reset the registry around themselves. The last test uses a real
 * database file and a process that is killed while saving.
 */
#include "flow/GameDataManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/KeyValueStore.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/Processes.h"

using namespace Ostrelle::Common;
using Ostrelle::Tarvix::GameDataManager;
using Fixed = GameDataManager::Fixed;

namespace {

// Compared character for character, so the order of the elements, the indentation and the space
// before each closing slash are all part of the expected format. The XML declaration is absent
// because only the in-memory document has one.
const char* const kFreshText =
    "<resources>\n"
    "  <GameScore Score=\"0\" />\n"
    "  <GameTurn Turn=\"0\" />\n"
    "  <BallCost Cost=\"0\" />\n"
    "  <ObjCount objCount=\"0\" />\n"
    "  <PlayerBallCount playerBallCount=\"0\" />\n"
    "  <MinCellCount currentMinCellCount=\"0\" />\n"
    "  <MaxCellCount currentMaxCellCount=\"0\" />\n"
    "</resources>\n";

// A small game: a brick, an extra-ball pickup and a diamond pickup.
const char* const kSmallGridText =
    "<resources>\n"
    "  <GameScore Score=\"17\" />\n"
    "  <GameTurn Turn=\"6\" />\n"
    "  <BallCost Cost=\"12\" />\n"
    "  <ObjCount objCount=\"3\" />\n"
    "  <PlayerBallCount playerBallCount=\"4\" />\n"
    "  <MinCellCount currentMinCellCount=\"2\" />\n"
    "  <MaxCellCount currentMaxCellCount=\"11\" />\n"
    "  <Game_obj Tran_ID=\"0\" Tran_x=\"-2.175\" Tran_y=\"0.625\" obj_type=\"Block\" blockType=\"2\" "
    "blockNum=\"9\" />\n"
    "  <Game_obj Tran_ID=\"1\" Tran_x=\"-0.925\" Tran_y=\"0.625\" obj_type=\"AddBall\" blockType=\"0\" "
    "blockNum=\"0\" />\n"
    "  <Game_obj Tran_ID=\"2\" Tran_x=\"1.575\" Tran_y=\"-1.875\" obj_type=\"AddCoin\" blockType=\"0\" "
    "blockNum=\"0\" />\n"
    "</resources>\n";

// Valid brick template indices are therefore 0 to 4, and the broken-text cases try 5 and -1 on
// either side.
constexpr int kTemplates = 5;
// 63 cells; the case with an objCount of 64 is the first value past it.
constexpr int kGridCapacity = 9 * 7;

// Gives each test an empty in-memory store. The registry is reset before as well as after, so
// services left by an earlier test do not leak in.
class GameDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        // The fixture keeps its own reference, so tests can plant a text before loading and
        // inspect the entry after saving without going through a holder.
        store = std::make_shared<MemoryKeyValueStore>();
        Services::Set<Ostrelle::Common::IKeyValueStore>(store);
    }
    void TearDown() override { Services::Reset(); }

    // A holder in its own scene, awake and loaded from whatever the store holds now.
    GameDataManager* Make() {
        // The scene owns the holder, so the list keeps each scene alive and the returned pointer
        // stays good until the list is cleared. Holding scenes by unique_ptr means that growth of
        // the vector does not move them.
        scenes.push_back(std::make_unique<Scene>());
        auto* d = scenes.back()->CreateObject("GameData")->AddComponent<GameDataManager>();
        // Waking is what loads the document, so anything a test wants loaded must be in the store
        // before Make is called.
        scenes.back()->WakeAll();
        return d;
    }

    std::shared_ptr<MemoryKeyValueStore> store;
    std::vector<std::unique_ptr<Scene>> scenes;
};

// Builds the same game as kSmallGridText through the public methods; the two have to change
// together.
void FillSmallGrid(GameDataManager& d) {
    d.createObjElement(0, -2.175f, 0.625f, "Block", 2, 9);
    d.createObjElement(1, -0.925f, 0.625f, "AddBall", 0, 0);
    d.createObjElement(2, 1.575f, -1.875f, "AddCoin", 0, 0);
    // In the order of the Fixed enumeration: score, turn, ball cost, object count, player balls,
    // smallest and largest brick number. One value is needed for each of kFixedCount entries.
    const int values[] = {17, 6, 12, 3, 4, 2, 11};
    for (int i = 0; i < GameDataManager::kFixedCount; ++i) d.SetFixed(Fixed(i), values[i]);
}

// The whole document as the XML library reads it back, declaration included.
pugi::xml_document Parsed(const GameDataManager& d) {
    pugi::xml_document doc;
    // The default parse flags drop the declaration, so the extra flag is needed for tests that
    // look at it.
    doc.load_string(d.DocumentText().c_str(), pugi::parse_default | pugi::parse_declaration);
    return doc;
}

std::vector<std::string> ChildNames(const GameDataManager& d) {
    std::vector<std::string> names;
    // Nodes are only handles into the document, so it needs a name here to outlive the loop.
    const pugi::xml_document doc = Parsed(d);
    for (pugi::xml_node n : doc.document_element().children()) names.emplace_back(n.name());
    return names;
}

TEST_F(GameDataManagerTest, NothingStoredGivesAFreshDocumentWhoseDeclarationNeverReachesTheStore) {
    GameDataManager* d = Make();
    EXPECT_EQ(GameDataManager::instance, d);
    EXPECT_EQ(d->Text(), kFreshText);
    for (int i = 0; i < GameDataManager::kFixedCount; ++i) EXPECT_EQ(d->ReadFixed(Fixed(i)), 0);
    EXPECT_FALSE(d->FindObjElement(0));

    const pugi::xml_document doc = Parsed(*d);
    const pugi::xml_node decl = doc.first_child();
    ASSERT_EQ(decl.type(), pugi::node_declaration);
    EXPECT_STREQ(decl.attribute("version").value(), "1.0");
    EXPECT_STREQ(decl.attribute("encoding").value(), "UTF-16");
    EXPECT_STREQ(decl.attribute("standalone").value(), "no");

    std::string reason;
    // The document in memory is complete and reads as zeros, yet it does not count as a save,
    // because nothing was in the store when it was loaded.
    EXPECT_FALSE(d->IsValidSave(&reason, kTemplates, kGridCapacity)) << "nothing stored is no saved game";
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(store->HasKey(GameDataManager::kDataName)) << "loading writes nothing";

    d->Store();
    EXPECT_EQ(store->GetString(GameDataManager::kDataName), kFreshText);
    // The same holder reports a valid save once it has stored its document; no reload is needed.
    EXPECT_TRUE(d->IsValidSave(&reason, kTemplates, kGridCapacity)) << reason;
}

TEST_F(GameDataManagerTest, SmallGridStoredTextAndLoadBack) {
    GameDataManager* d = Make();
    FillSmallGrid(*d);
    d->Store();
    // The fixed values were set after the objects were created and still come first in the text,
    // because SetFixed fills elements that the fresh document already has.
    EXPECT_EQ(store->GetString(GameDataManager::kDataName), kSmallGridText);

    // A second holder in a new scene sees only what went through the store.
    GameDataManager* loaded = Make();
    std::string reason;
    EXPECT_TRUE(loaded->IsValidSave(&reason, kTemplates, kGridCapacity)) << reason;
    EXPECT_EQ(loaded->Text(), kSmallGridText);
    EXPECT_EQ(loaded->ReadFixed(Fixed::GameScore), 17);
    EXPECT_EQ(loaded->ReadFixed(Fixed::MaxCellCount), 11);
    const GameDataManager::ObjElement brick = loaded->FindObjElement(0);
    EXPECT_STREQ(brick.Attribute("obj_type"), "Block");
    // Exact equality is intended: the short decimal text has to parse back to the very same float.
    EXPECT_EQ(GameDataManager::ParseFloat(brick.Attribute("Tran_x")), -2.175f);
    EXPECT_STREQ(loaded->FindObjElement(2).Attribute("obj_type"), "AddCoin");
}

TEST_F(GameDataManagerTest, DataNameIsTheStoreKey) {
    store->SetString("OtherKey", kSmallGridText);
    Scene scene;
    auto* d = scene.CreateObject("GameData")->AddComponent<GameDataManager>();
    // The key has to be set before waking, since waking loads. That is why this test does not use
    // Make, which wakes at once.
    d->dataName = "OtherKey";
    scene.WakeAll();
    EXPECT_EQ(d->ReadFixed(Fixed::GameTurn), 6);
    d->SetFixed(Fixed::GameTurn, 7);
    d->Store();
    EXPECT_NE(store->GetString("OtherKey").find("<GameTurn Turn=\"7\" />"), std::string::npos);
    EXPECT_FALSE(store->HasKey(GameDataManager::kDataName));
    d->ResetGameData();
    EXPECT_FALSE(store->HasKey("OtherKey"));
}

// The controller's Start reads the document, so loading must come first whatever the order of the objects.
TEST_F(GameDataManagerTest, LoadedBeforeAnyStart) {
    struct Reader : Component {
        // -1 means that Start never ran and -2 that it ran before there was an instance, so a
        // failure shows which of the two went wrong.
        int turnSeen = -1;
        void Start() override {
            turnSeen = GameDataManager::instance ? GameDataManager::instance->ReadFixed(Fixed::GameTurn) : -2;
        }
    };
    store->SetString(GameDataManager::kDataName, kSmallGridText);
    Scene scene;
    // Created ahead of the data holder on purpose, so that creation order works against the
    // expected result.
    auto* early = scene.CreateObject("Controller")->AddComponent<Reader>();
    scene.CreateObject("GameData")->AddComponent<GameDataManager>();
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(early->turnSeen, 6);
}

// Loading happens once: a holder switched off and on keeps the document it works on.
TEST_F(GameDataManagerTest, ReactivationDoesNotReload) {
    GameDataManager* d = Make();
    d->createObjElement(0, 1, 2, "AddBall", 0, 0);
    store->SetString(GameDataManager::kDataName, kSmallGridText);
    d->Object().SetActive(false);
    d->Object().SetActive(true);
    // The store now holds a game at turn 6, so a reload would show here as 6 instead of 0.
    EXPECT_EQ(d->ReadFixed(Fixed::GameTurn), 0);
    EXPECT_TRUE(d->FindObjElement(0));
}

TEST_F(GameDataManagerTest, ResetGameDataGivesAFreshDocumentAndDeletesTheEntry) {
    store->SetString(GameDataManager::kDataName, kSmallGridText);
    GameDataManager* d = Make();
    d->ResetGameData();
    EXPECT_EQ(d->Text(), kFreshText);
    EXPECT_EQ(Parsed(*d).first_child().type(), pugi::node_declaration);
    EXPECT_FALSE(store->HasKey(GameDataManager::kDataName));
    // The reason pointer may be null when the caller only wants the verdict.
    EXPECT_FALSE(d->IsValidSave(nullptr, kTemplates, kGridCapacity));
}

TEST_F(GameDataManagerTest, RemoveObjElementRemovesEveryMatchAndNothingElse) {
    GameDataManager* d = Make();
    FillSmallGrid(*d);
    d->createObjElement(1, 9, 9, "AddCoin", 0, 0);  // a second element with index 1
    GameDataManager::ObjElement odd = d->createObjElement(1, 8, 8, "AddCoin", 0, 0);
    // Indices are matched by their plain decimal text, so "01" is not index 1 and the element has
    // to survive the removal.
    odd.SetAttribute("Tran_ID", "01");  // not "1" in decimal: stays

    d->removeObjElement(1);
    EXPECT_FALSE(d->FindObjElement(1));
    EXPECT_TRUE(d->FindObjElement(0));
    EXPECT_TRUE(d->FindObjElement(2));
    // Seven fixed elements and the three objects left of five: index 0, index 2 and the one marked
    // "01".
    std::vector<std::string> expected = {"GameScore",       "GameTurn",     "BallCost",     "ObjCount",
                                         "PlayerBallCount", "MinCellCount", "MaxCellCount", "Game_obj",
                                         "Game_obj",        "Game_obj"};
    EXPECT_EQ(ChildNames(*d), expected);

    d->removeObjElement(42);  // no such index: nothing happens
    d->removeObjElement(0);
    d->removeObjElement(2);
    // Drops the last two names, which leaves the seven fixed elements and the single object marked
    // "01".
    expected.resize(8);
    EXPECT_EQ(ChildNames(*d), expected);
    const pugi::xml_document doc = Parsed(*d);
    EXPECT_STREQ(doc.document_element().last_child().attribute("Tran_ID").value(), "01");
}

// Lookup stops at the first duplicate, whereas removeObjElement takes out all of them.
TEST_F(GameDataManagerTest, FindObjElementTakesTheFirstMatch) {
    GameDataManager* d = Make();
    d->createObjElement(0, 1, 1, "AddCoin", 0, 0);
    d->createObjElement(0, 2, 2, "AddBall", 0, 0);
    EXPECT_STREQ(d->FindObjElement(0).Attribute("obj_type"), "AddCoin");
}

// ---- numbers
// ------------------------------------------------------------------------------------------------

const float kAwkwardFloats[] = {
    0.0f,
    -0.0f,
    1e-7f,
    -1e-7f,
    2.890625f,
    -2.890625f,
    0.1f * 3,
    0.1f + 0.2f,
    -2.175f,
    1.0f / 3.0f,
    0.625f * 7,
    -0.0390625f,
    std::nextafter(1.0f, 2.0f),
    std::nextafter(-2.5f, 0.0f),
    123456.789f,
    16777217.0f,
    FLT_MIN,
    std::numeric_limits<float>::denorm_min(),
    FLT_MAX,
    -FLT_MAX,
};

// Writes every float into a document, stores it, loads it in a new holder and compares the bits.
void ExpectExactRoundTrip(GameDataManager* writer, const std::function<GameDataManager*()>& make) {
    writer->ResetGameData();
    int id = 0;
    // Storing -f as y puts each value through the document with both signs.
    for (float f : kAwkwardFloats) writer->createObjElement(id++, f, -f, "AddBall", 0, 0);
    // Validation wants an element for each index below objCount and none beyond it, so the count
    // has to match what was just written.
    writer->SetFixed(Fixed::ObjCount, id);
    writer->Store();
    const std::string text = writer->Text();
    EXPECT_EQ(text.find(','), std::string::npos) << "the stored text never carries a decimal comma:\n"
                                                 << text;

    GameDataManager* reader = make();
    std::string reason;
    // The list is judged by its numbers, not by the grid, so the capacity is set far above its
    // length. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(reader->IsValidSave(&reason, kTemplates, 1000)) << reason;
    id = 0;
    for (float f : kAwkwardFloats) {
        const GameDataManager::ObjElement e = reader->FindObjElement(id++);
        const auto x = GameDataManager::ParseFloat(e.Attribute("Tran_x"));
        const auto y = GameDataManager::ParseFloat(e.Attribute("Tran_y"));
        ASSERT_TRUE(x && y) << e.Attribute("Tran_x");
        // Comparing bits tells -0.0 from 0.0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*x), std::bit_cast<std::uint32_t>(f)) << e.Attribute("Tran_x");
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*y), std::bit_cast<std::uint32_t>(-f))
            << e.Attribute("Tran_y");
    }
}

TEST_F(GameDataManagerTest, FloatsRoundTripExactly) {
    for (float f : kAwkwardFloats) {
        const std::string s = GameDataManager::FormatFloat(f);
        const auto back = GameDataManager::ParseFloat(s);
        ASSERT_TRUE(back) << s;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(f)) << s;
    }
    // The text is the short form, not a full expansion: -2.175 has no exact binary value, but
    // these digits are enough to get the same float back.
    EXPECT_EQ(GameDataManager::FormatFloat(2.890625f), "2.890625");
    EXPECT_EQ(GameDataManager::FormatFloat(-2.175f), "-2.175");
    ExpectExactRoundTrip(Make(), [this] { return Make(); });
}

// A number format for C++ streams with a decimal comma and dots between groups of three digits,
// under which a stream would print 1234567 as 1.234.567.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(GameDataManagerTest, FloatsRoundTripUnderACommaLocaleOfTheStreams) {
    // The locale takes ownership of the facet, so the plain new needs no delete. Streams pick up
    // the global locale when they are constructed, so it has to be in place before any text is
    // written.
    const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ExpectExactRoundTrip(Make(), [this] { return Make(); });
    EXPECT_EQ(GameDataManager::FormatInt(1234567), "1234567");
    // The global locale belongs to the whole process and would otherwise carry over into later
    // tests.
    std::locale::global(old);
}

TEST_F(GameDataManagerTest, FloatsRoundTripUnderACommaLocaleOfTheCLibrary) {
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    // Which locales exist and how they are spelled differs between systems, so the first name that
    // can be set is used. A failed attempt leaves the current locale as it was, so there is
    // nothing to restore when the test is skipped.
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << found;
    ExpectExactRoundTrip(Make(), [this] { return Make(); });
    // The comma is refused even while the C library itself would accept it, so a save reads the
    // same on every system.
    EXPECT_EQ(GameDataManager::ParseFloat("1,5"), std::nullopt);
    EXPECT_EQ(GameDataManager::ParseFloat("1.5"), 1.5f);
    std::setlocale(LC_ALL, old.c_str());
}

TEST(GameDataManagerNumbers, ParsesTakeTheWholeStringOrNothing) {
    struct IntCase {
        const char* text;
        std::optional<int> value;
    };
    // 2147483647 is the largest 32-bit int and the value one above it has to fail rather than
    // wrap. Surrounding spaces, a leading plus and a hexadecimal prefix are refused as well, not
    // skipped.
    const IntCase ints[] = {
        {"0", 0},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"+3", std::nullopt},
        {"3.0", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(GameDataManager::ParseInt(c.text), c.value) << '"' << c.text << '"';

    struct FloatCase {
        const char* text;
        std::optional<float> value;
    };
    // Infinity and not-a-number are refused by name, and 1e50 because it is beyond the largest
    // float, about 3.4e38.
    const FloatCase floats[] = {
        {"-2.5", -2.5f},        {"1e-07", 1e-7f},       {"3", 3.0f},
        {"", std::nullopt},     {"nan", std::nullopt},  {"inf", std::nullopt},
        {"-inf", std::nullopt}, {"1e50", std::nullopt}, {"1,5", std::nullopt},
        {"1.5x", std::nullopt}, {" 1.5", std::nullopt},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(GameDataManager::ParseFloat(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(GameDataManager::FormatInt(-42), "-42");
}

// ---- stored texts that are no saved game ----------------------------------------------------------------

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Replaces the first occurrence only. A search text that is not there is reported, since the
    // case would otherwise run on the unchanged, valid text.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "case does not apply: " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(GameDataManagerTest, WellFormedVariantsAreAccepted) {
    const std::string base = kSmallGridText;
    // Validation looks elements up by name, so whitespace and order do not matter: one case moves
    // the score behind the objects. The last case uses index 4, the highest that five templates
    // allow.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"as written", base},
        {"no whitespace between elements",
         [&] {
             std::string s;
             for (char c : base)
                 if (c != '\n') s += c;
             return s;
         }()},
        {"fixed elements in another order",
         Replaced(Replaced(base, "  <GameScore Score=\"17\" />\n", ""), "</resources>",
                  "<GameScore Score=\"17\" /></resources>")},
        {"a declaration in front", "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n" + base},
        {"last template index", Replaced(base, "blockType=\"2\"", "blockType=\"4\"")},
    };
    for (const auto& [name, text] : cases) {
        store->SetString(GameDataManager::kDataName, text);
        GameDataManager* d = Make();
        std::string reason;
        EXPECT_TRUE(d->IsValidSave(&reason, kTemplates, kGridCapacity)) << name << ": " << reason;
    }
}

TEST_F(GameDataManagerTest, BrokenTextsAreNoSavedGame) {
    const std::string base = kSmallGridText;
    struct Case {
        const char* name;
        std::string text;
        const char* reasonHas;  // a word the reason must contain
    };
    // Nearly all cases start from the valid small grid and change a single spot, so the verdict
    // can be traced to it. The fragment of the reason matters as much as the refusal: an objCount
    // of 4, for instance, must be refused because index 3 is missing, not for some other cause.
    const std::vector<Case> cases = {
        {"empty", "", "nothing"},
        {"whitespace only", "  \n ", "well-formed"},
        {"not XML", "hello, world", "well-formed"},
        {"truncated", base.substr(0, base.size() / 2), "well-formed"},
        {"truncated inside an attribute", base.substr(0, base.find("Tran_x") + 9), "well-formed"},
        {"mismatched end tag", Replaced(base, "</resources>", "</resource>"), "well-formed"},
        {"other root", Replaced(Replaced(base, "<resources>", "<saves>"), "</resources>", "</saves>"),
         "root"},
        {"missing fixed element", Replaced(base, "  <MaxCellCount currentMaxCellCount=\"11\" />\n", ""),
         "MaxCellCount"},
        {"missing fixed attribute", Replaced(base, "Turn=\"6\"", "Tunr=\"6\""), "Turn"},
        {"score not a number", Replaced(base, "Score=\"17\"", "Score=\"abc\""), "not a number"},
        {"score with trailing junk", Replaced(base, "Score=\"17\"", "Score=\"17x\""), "not a number"},
        {"score empty", Replaced(base, "Score=\"17\"", "Score=\"\""), "not a number"},
        {"cost a fraction", Replaced(base, "Cost=\"12\"", "Cost=\"12.5\""), "not a number"},
        {"turn overflows int", Replaced(base, "Turn=\"6\"", "Turn=\"99999999999\""), "not a number"},
        {"negative objCount", Replaced(base, "objCount=\"3\"", "objCount=\"-1\""), "negative"},
        {"objCount beyond the grid", Replaced(base, "objCount=\"3\"", "objCount=\"64\""), "grid"},
        {"absurd objCount", Replaced(base, "objCount=\"3\"", "objCount=\"2000000000\""), "grid"},
        {"negative ball count", Replaced(base, "playerBallCount=\"4\"", "playerBallCount=\"-1\""),
         "playerBallCount"},
        {"absurd ball count", Replaced(base, "playerBallCount=\"4\"", "playerBallCount=\"2000000000\""),
         "playerBallCount"},
        {"object element missing below objCount", Replaced(base, "objCount=\"3\"", "objCount=\"4\""),
         "Tran_ID 3"},
        {"object index not in plain decimal", Replaced(base, "Tran_ID=\"1\"", "Tran_ID=\"01\""),
         "\"01\", not a plain number"},
        {"object index not a number", Replaced(base, "Tran_ID=\"1\"", "Tran_ID=\"one\""),
         "not a plain number"},
        {"object index missing", Replaced(base, "Tran_ID=\"1\" ", ""), "not a plain number"},
        // Left over, a later save with more objects would bring such an element back as a stale brick.
        {"object element beyond objCount",
         Replaced(base, "</resources>", "<Game_obj Tran_ID=\"3\" Tran_x=\"x\" /></resources>"),
         "Tran_ID 3, outside 0..objCount - 1 (2)"},
        {"negative object index", Replaced(base, "Tran_ID=\"1\"", "Tran_ID=\"-1\""), "Tran_ID -1, outside"},
        {"duplicate object index", Replaced(base, "Tran_ID=\"2\"", "Tran_ID=\"1\""),
         "two object elements have the Tran_ID 1"},
        {"score at the int limit", Replaced(base, "Score=\"17\"", "Score=\"2147483647\""),
         "Score 2147483647 is outside 0..1000000000"},
        {"negative score", Replaced(base, "Score=\"17\"", "Score=\"-1\""), "Score -1 is outside"},
        {"turn at the int limit", Replaced(base, "Turn=\"6\"", "Turn=\"2147483647\""), "Turn 2147483647"},
        {"price that doubles past the int limit", Replaced(base, "Cost=\"12\"", "Cost=\"2000000000\""),
         "Cost 2000000000"},
        {"brick numbers at the int limit",
         Replaced(base, "currentMaxCellCount=\"11\"", "currentMaxCellCount=\"2147483647\""),
         "currentMaxCellCount 2147483647"},
        {"negative brick numbers", Replaced(base, "currentMinCellCount=\"2\"", "currentMinCellCount=\"-5\""),
         "currentMinCellCount -5"},
        {"brick number past the bound", Replaced(base, "blockNum=\"9\"", "blockNum=\"2000000000\""),
         "number 2000000000"},
        {"object attribute missing", Replaced(base, " Tran_y=\"-1.875\"", ""), "Tran_y"},
        {"object type missing", Replaced(base, " obj_type=\"AddBall\"", ""), "obj_type"},
        {"x not a number", Replaced(base, "Tran_x=\"-2.175\"", "Tran_x=\"left\""), "Tran_x"},
        {"x with a decimal comma", Replaced(base, "Tran_x=\"-2.175\"", "Tran_x=\"-2,175\""), "Tran_x"},
        {"x not finite", Replaced(base, "Tran_x=\"-2.175\"", "Tran_x=\"nan\""), "Tran_x"},
        {"y infinite", Replaced(base, "Tran_y=\"-1.875\"", "Tran_y=\"-inf\""), "Tran_y"},
        {"y out of float range", Replaced(base, "Tran_y=\"-1.875\"", "Tran_y=\"1e60\""), "Tran_y"},
        {"blockNum not a number", Replaced(base, "blockNum=\"9\"", "blockNum=\"nine\""), "blockNum"},
        {"unknown obj_type", Replaced(base, "obj_type=\"AddCoin\"", "obj_type=\"Bomb\""), "Bomb"},
        {"obj_type in other case", Replaced(base, "obj_type=\"Block\"", "obj_type=\"block\""), "unknown"},
        {"template index out of range", Replaced(base, "blockType=\"2\"", "blockType=\"5\""), "template"},
        {"negative template index", Replaced(base, "blockType=\"2\"", "blockType=\"-1\""), "template"},
        {"brick without a number left", Replaced(base, "blockNum=\"9\"", "blockNum=\"0\""), "number"},
        {"long junk value", Replaced(base, "Score=\"17\"", "Score=\"" + std::string(5000, 'x') + "\""),
         "..."},
        {"huge", std::string(10 * 1024 * 1024, ' ') + base, "bytes"},
    };
    for (const Case& c : cases) {
        store->SetString(GameDataManager::kDataName, c.text);
        GameDataManager* d = Make();
        std::string reason;
        EXPECT_FALSE(d->IsValidSave(&reason, kTemplates, kGridCapacity)) << c.name;
        // Ties the refusal to the intended check; without it a text could be turned down for an
        // unrelated reason and still pass.
        EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << c.name << ": \"" << reason << '"';
        // Has to hold for the score of 5000 characters too, so a long value is cut short, which
        // its expected "..." shows.
        EXPECT_LT(reason.size(), 160u) << c.name << ": a reason is one log line";
        // Leaving out the reason must not change the verdict.
        EXPECT_FALSE(d->IsValidSave(nullptr, kTemplates, kGridCapacity)) << c.name;

        // A new game over a broken load gets the fresh document and saves normally.
        d->ResetGameData();
        // The new game is as small as it can be while still having an object: one pickup at index
        // 0 with objCount 1.
        d->createObjElement(0, 1.5f, 2.5f, "AddCoin", 0, 0);
        d->SetFixed(Fixed::ObjCount, 1);
        d->Store();
        EXPECT_TRUE(d->IsValidSave(&reason, kTemplates, kGridCapacity)) << c.name << ": " << reason;
        // Seven fixed elements and the one new object, so nothing of the broken document is left.
        EXPECT_EQ(ChildNames(*d).size(), 8u) << c.name;
    }
    scenes.clear();
}

TEST_F(GameDataManagerTest, TemplateCountAndCapacityComeFromTheCaller) {
    store->SetString(GameDataManager::kDataName, kSmallGridText);
    GameDataManager* d = Make();
    // Exactly enough on both counts: the highest template index in the grid is 2, and it holds
    // three objects.
    EXPECT_TRUE(d->IsValidSave(nullptr, 3, 3));
    EXPECT_FALSE(d->IsValidSave(nullptr, 2, 3)) << "brick template 2 needs three templates";
    EXPECT_FALSE(d->IsValidSave(nullptr, 3, 2)) << "three objects do not fit in two cells";
    EXPECT_TRUE(d->IsValidSave(nullptr, 3)) << "default capacity " << GameDataManager::kMaxObjects;
}

// Every save is a committed write: a game killed at any moment resumes at the last save that returned.
TEST(GameDataManagerDurability, AKilledGameResumesAtTheLastCompletedSave) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directory; the
    // remove_all below clears what an earlier run with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("tarvix-savegame-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "tarvix.db").string();
    constexpr int kKillAfter = 40;

    const auto run = Ostrelle::Tarvix::Testing::RunAndKill(
        [&](int fd) {
            Services::Set<Ostrelle::Common::IKeyValueStore>(
                std::make_shared<Ostrelle::Platform::SqliteKeyValueStore>(path));
            // Used without a scene, so nothing wakes it and nothing is loaded; the loop starts
            // from the document it is constructed with.
            GameDataManager d;
            for (int turn = 1; turn < 1000000; ++turn) {  // far more turns than it gets through
                // Each turn replaces all three objects and writes the turn number into their
                // blockNum as well as into GameTurn. A save that mixed two turns would then
                // disagree with itself.
                for (int i = 0; i < 3; ++i) d.removeObjElement(i);
                for (int i = 0; i < 3; ++i)
                    d.createObjElement(i, 0.625f * float(i), -0.625f * float(turn % 8), "Block", 0, turn);
                d.SetFixed(Fixed::GameTurn, turn);
                d.SetFixed(Fixed::ObjCount, 3);
                d.Store();
                // Reported only after Store has returned, so a line with turn 40 proves that the
                // save of turn 40 was complete.
                if (!Ostrelle::Tarvix::Testing::WriteLine(fd, std::to_string(turn))) _exit(3);
            }
        },
        kKillAfter);
    ASSERT_TRUE(run.killed) << "the game was not killed mid-way";
    ASSERT_FALSE(run.lines.empty());
    const int lastSaved = std::atoi(run.lines.back().c_str());

    Services::Reset();
    // Opens the same file afresh, so what is read below comes from the database and not from
    // memory of the killed process.
    Services::Set<Ostrelle::Common::IKeyValueStore>(
        std::make_shared<Ostrelle::Platform::SqliteKeyValueStore>(path));
    GameDataManager resumed;
    // This holder has no scene to wake it either, so the text is handed over directly.
    resumed.LoadText(Services::Store().GetString(GameDataManager::kDataName));
    std::string reason;
    EXPECT_TRUE(resumed.IsValidSave(&reason, kTemplates, kGridCapacity)) << reason;
    const int turn = resumed.ReadFixed(Fixed::GameTurn);
    EXPECT_GE(turn, lastSaved) << "a save that returned was lost";
    // The kill can fall between Store and the line that reports it. With 40 as the last line the
    // file may hold turn 40 or 41, but not 42, since turn 41 would have been reported first.
    EXPECT_LE(turn, lastSaved + 1);
    // The last object and GameTurn have to come from the same save.
    EXPECT_STREQ(resumed.FindObjElement(2).Attribute("blockNum"), std::to_string(turn).c_str());
    // The registry lets go of the store before the directory with its database file is deleted.
    Services::Reset();
    fs::remove_all(dir);
}

}  // namespace
