// The saved game through the controller: a save after a turn, a restart of the app, and the resume.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Services.h"
#include "flow/GameDataManager.h"
#include "flow/GameManager.h"
#include "flow/SavedGrid.h"
#include "launcher/AddDiamond.h"
#include "support/GameFixture.h"
#include "support/PlayfieldFixture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::Playfield;
using Fixed = GameDataManager::Fixed;

namespace {

const std::string kKey = GameDataManager::kDataName;

// The playfield with the saved-game holder, loaded from text (nothing stored when empty) and the grid step
// stored beside it (none: a save from an earlier build).
struct SavedField {
    std::unique_ptr<Playfield> field;
    GameDataManager* data = nullptr;

    explicit SavedField(const std::string& stored = "",
                        Ostrelle::Tarvix::Testing::PlayfieldOptions shape = {},
                        std::optional<float> gridStep = std::nullopt)
        : field(std::make_unique<Playfield>(shape)) {
        if (!stored.empty()) Services::Store().SetString(kKey, stored);
        if (gridStep) Services::Store().SetFloat(GameDataManager::kGridName, *gridStep);
        data = field->scene.CreateObject("GameData")->AddComponent<GameDataManager>();
        field->scene.WakeAll();
    }
    GameManager& gm() const { return *field->gm; }
};

// What a grid object looked like at the save.
struct Seen {
    std::string kind;  // "Block", "AddBall", "AddCoin"
    int type = 0, count = 0;
    Rgba color;
    Vec3 position;
    Vec3 scale;
};

std::vector<Seen> Look(const GameManager& gm) {
    std::vector<Seen> out;
    for (SceneObject* o : gm.gameObjsList) {
        Seen s;
        s.position = o->WorldPosition();
        s.scale = o->LocalScale();
        if (const Block* b = o->GetComponent<Block>()) {
            s.kind = "Block";
            s.type = b->Type;
            s.count = b->_count;
            s.color = b->Color();
        } else if (o->GetComponent<Ostrelle::Tarvix::AddBall>()) {
            s.kind = "AddBall";
        } else if (o->GetComponent<AddDiamond>()) {
            s.kind = "AddCoin";
        }
        out.push_back(s);
    }
    return out;
}

// The cell a grid object sits on, from its place in the grid holder; none when it is between cells.
std::optional<GridCell> CellOf(const GameManager& gm, const SceneObject& o) {
    const Vec3 p = o.LocalPosition() / gm.stepX;
    const GridCell cell{int(std::lround(p.x)) - 1, int(std::lround(-p.y))};
    const Vec3 centre = gm.GetPositionFromModel(cell.column, cell.row);
    if (std::fabs(centre.x - o.LocalPosition().x) > 1e-4f ||
        std::fabs(centre.y - o.LocalPosition().y) > 1e-4f)
        return std::nullopt;
    if (cell.column < 0 || cell.column >= gm.numberOfColumn || cell.row < 0 || cell.row > gm.numberOfRow)
        return std::nullopt;
    return cell;
}

std::vector<std::string> ChildNames(const GameDataManager& d) {
    std::vector<std::string> names;
    pugi::xml_document doc;
    doc.load_string(d.Text().c_str());
    for (pugi::xml_node n : doc.document_element().children()) names.emplace_back(n.name());
    return names;
}

const std::vector<std::string> kFixedNames = {"GameScore",       "GameTurn",     "BallCost",    "ObjCount",
                                              "PlayerBallCount", "MinCellCount", "MaxCellCount"};

// A game in progress: bricks of three shapes, both pickups, four balls, a raised price and range.
void MakeGameInProgress(SavedField& s) {
    Playfield& f = *s.field;
    f.PlaceBrick(0, 3, 14, 0);
    f.PlacePickup(true, 1, 3);
    f.PlaceBrick(4, 2, 3, 2);
    f.PlacePickup(false, 6, 2);
    f.PlaceBrick(5, 1, 27, 4);
    GameManager& gm = s.gm();
    gm.nScore = 93;
    gm.nTurn = 12;
    gm.ballCost = 24;
    gm.currentMinCellCount = 4;
    gm.currentMaxCellCount = 25;
    for (int i = 0; i < 3; ++i) f.player->AddBall();
}

TEST(GameManagerSave, SaveWritesTheGridAndTheLauncherBallsBeyondTheFirst) {
    SavedField s;
    MakeGameInProgress(s);
    s.gm().SaveData();

    const std::string stored = Services::Store().GetString(kKey);
    EXPECT_EQ(stored, s.data->Text());
    EXPECT_EQ(Services::Store().GetFloat(GameDataManager::kGridName, -1), s.gm().stepX)
        << "the grid's step beside the text";
    EXPECT_EQ(s.gm().objCount, 5);
    EXPECT_EQ(s.gm().playerBallCount, 3) << "four balls on the launcher: three beyond the first";
    EXPECT_EQ(s.data->ReadFixed(Fixed::PlayerBallCount), 3);
    EXPECT_EQ(s.data->ReadFixed(Fixed::GameScore), 93);
    EXPECT_EQ(s.data->ReadFixed(Fixed::GameTurn), 12);
    EXPECT_EQ(s.data->ReadFixed(Fixed::BallCost), 24);
    EXPECT_EQ(s.data->ReadFixed(Fixed::ObjCount), 5);
    EXPECT_EQ(s.data->ReadFixed(Fixed::MinCellCount), 4);
    EXPECT_EQ(s.data->ReadFixed(Fixed::MaxCellCount), 25);

    const std::vector<Seen> seen = Look(s.gm());
    for (int i = 0; i < 5; ++i) {
        const GameDataManager::ObjElement e = s.data->FindObjElement(i);
        ASSERT_TRUE(e) << i;
        EXPECT_EQ(e.Attribute("obj_type"), seen[std::size_t(i)].kind) << i;
        EXPECT_EQ(GameDataManager::ParseFloat(e.Attribute("Tran_x")), seen[std::size_t(i)].position.x);
        EXPECT_EQ(GameDataManager::ParseFloat(e.Attribute("Tran_y")), seen[std::size_t(i)].position.y);
        EXPECT_EQ(GameDataManager::ParseInt(e.Attribute("blockType")), seen[std::size_t(i)].type);
        EXPECT_EQ(GameDataManager::ParseInt(e.Attribute("blockNum")), seen[std::size_t(i)].count);
    }
    std::string reason;
    EXPECT_TRUE(s.data->IsValidSave(&reason, int(s.gm().brickTemplates.size()),
                                    (s.gm().numberOfRow + 1) * s.gm().numberOfColumn))
        << reason;
}

TEST(GameManagerSave, SaveAfterSaveKeepsTheFixedElementsFirstAndOnlyTheCurrentGrid) {
    SavedField s;
    Playfield& f = *s.field;
    GameManager& gm = s.gm();
    s.gm().SaveData();
    EXPECT_EQ(ChildNames(*s.data), kFixedNames) << "an empty grid writes no object elements";
    EXPECT_EQ(s.data->ReadFixed(Fixed::ObjCount), 0);
    EXPECT_EQ(s.data->ReadFixed(Fixed::PlayerBallCount), 0);

    f.PlaceBrick(0, 1, 5);
    SceneObject* pickup = f.PlacePickup(true, 1, 1);
    f.PlaceBrick(2, 1, 6);
    gm.SaveData();
    ASSERT_EQ(ChildNames(*s.data).size(), 10u);

    // The pickup is collected and a new brick arrives: three objects again, one of them different.
    gm.RemoveFromGrid(pickup);
    f.recover->SetInPool(pickup);
    f.PlaceBrick(3, 0, 9, 1);
    gm.SaveData();

    std::vector<std::string> expected = kFixedNames;
    expected.insert(expected.end(), 3, "Game_obj");
    EXPECT_EQ(ChildNames(*s.data), expected);
    const char* counts[] = {"5", "6", "9"};
    for (int i = 0; i < 3; ++i) {
        const GameDataManager::ObjElement e = s.data->FindObjElement(i);
        EXPECT_STREQ(e.Attribute("obj_type"), "Block") << i;
        EXPECT_STREQ(e.Attribute("blockNum"), counts[i]) << i;
    }
    EXPECT_EQ(Services::Store().GetString(kKey), s.data->Text());

    // Back to an empty grid: every object element goes.
    for (SceneObject* o : std::vector<SceneObject*>(gm.gameObjsList)) {
        gm.RemoveFromGrid(o);
        f.recover->SetInPool(o);
    }
    gm.SaveData();
    EXPECT_EQ(ChildNames(*s.data), kFixedNames);
}

TEST(GameManagerSave, ResumeAfterARestartRebuildsTheGame) {
    std::string stored;
    std::vector<Seen> before;
    {
        SavedField s;
        MakeGameInProgress(s);
        s.gm().SaveData();
        stored = Services::Store().GetString(kKey);
        before = Look(s.gm());
    }

    SavedField r(stored);  // the app starts again with the text in the store
    GameManager& gm = r.gm();
    std::string reason;
    ASSERT_TRUE(
        r.data->IsValidSave(&reason, int(gm.brickTemplates.size()), (gm.numberOfRow + 1) * gm.numberOfColumn))
        << reason;
    gm.canBuyBall = false;  // as at start-up, where the resume prompt comes before any hand-over
    r.field->player->UnsubscribeToInputManager();
    gm.ResetGameFromData();

    EXPECT_EQ(gm.nScore, 93);
    EXPECT_EQ(gm.nTurn, 12);
    EXPECT_EQ(gm.ballCost, 24);
    EXPECT_EQ(gm.objCount, 5);
    EXPECT_EQ(gm.playerBallCount, 3);
    EXPECT_EQ(gm.currentMinCellCount, 4);
    EXPECT_EQ(gm.currentMaxCellCount, 25);
    EXPECT_EQ(r.field->player->balls.size(), 4u) << "exactly the balls the game had";
    EXPECT_TRUE(r.field->player->Object().ActiveSelf());

    const std::vector<Seen> after = Look(gm);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].kind, before[i].kind);
        EXPECT_EQ(after[i].type, before[i].type);
        EXPECT_EQ(after[i].count, before[i].count);
        EXPECT_EQ(after[i].color, before[i].color);
        EXPECT_FLOAT_EQ(after[i].position.x, before[i].position.x);
        EXPECT_FLOAT_EQ(after[i].position.y, before[i].position.y);
        EXPECT_EQ(after[i].position.z, 0.0f);
        EXPECT_EQ(after[i].scale, before[i].scale);
        SceneObject* o = gm.gameObjsList[i];
        EXPECT_EQ(o->Parent(), gm.gridContainer);
        EXPECT_TRUE(o->ActiveInHierarchy());
        if (const Block* b = o->GetComponent<Block>()) {
            EXPECT_EQ(b->number->text, std::to_string(before[i].count));
        }
    }

    // The resume routine hands the launcher over 0.5 s later, without a new row and without saving again.
    EXPECT_FALSE(gm.canBuyBall);
    EXPECT_FALSE(r.field->Listening());
    r.field->RunFor(0.55);
    EXPECT_TRUE(gm.canBuyBall);
    EXPECT_TRUE(r.field->Listening());
    EXPECT_EQ(gm.gameObjsList.size(), 5u);
    EXPECT_EQ(Services::Store().GetString(kKey), stored);

    // Saving the resumed game writes the same game again.
    gm.SaveData();
    SavedField again(Services::Store().GetString(kKey));
    EXPECT_EQ(again.data->ReadFixed(Fixed::PlayerBallCount), 3);
    EXPECT_EQ(again.data->ReadFixed(Fixed::ObjCount), 5);
}

// A game saved at one window shape and resumed at another: each object comes back on its cell of the new
// grid, sized for its step, and the next turn plays on that grid.
TEST(GameManagerSave, AGameSavedAtOneShapeResumesOnTheCellsOfAnother) {
    std::string stored;
    std::vector<Seen> before;
    std::vector<GridCell> cells;
    float savedStep = 0;
    {
        SavedField s;
        MakeGameInProgress(s);
        for (const SceneObject* o : s.gm().gameObjsList) cells.push_back(CellOf(s.gm(), *o).value());
        s.gm().SaveData();
        stored = Services::Store().GetString(kKey);
        before = Look(s.gm());
        savedStep = s.gm().stepX;
    }
    for (const auto& [w, h] : {std::pair{450, 975}, std::pair{768, 1024}, std::pair{450, 800}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        Ostrelle::Tarvix::Testing::PlayfieldOptions o;
        o.width = w;
        o.height = h;
        SavedField r(stored, o);
        GameManager& gm = r.gm();
        gm.ResetGameFromData();
        const std::vector<SceneObject*> resumed = gm.gameObjsList;
        const std::vector<Seen> after = Look(gm);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(after[i].kind, before[i].kind);
            EXPECT_EQ(after[i].count, before[i].count);
            EXPECT_EQ(CellOf(gm, *gm.gameObjsList[i]), std::optional(cells[i]));
            EXPECT_NEAR(after[i].scale.x / gm.stepX, before[i].scale.x / savedStep, 1e-4)
                << "sized for the step";
        }

        // The next turn: handed over, a volley, the grid one row lower and a new row, all on cells.
        r.field->RunFor(0.55);
        ASSERT_TRUE(r.field->Listening());
        r.field->player->EndFiring({0.35f, 1, 0});
        ASSERT_TRUE(r.field->Fired());
        ASSERT_TRUE(r.field->StepUntil([&] { return r.field->player->AllBallsStoped(); }, 4000));
        r.field->RunFor(1.0);
        EXPECT_TRUE(r.field->Listening());
        EXPECT_EQ(gm.nTurn, 13);
        for (const SceneObject* obj : gm.gameObjsList) EXPECT_TRUE(CellOf(gm, *obj)) << obj->name;
        for (std::size_t i = 0; i < resumed.size(); ++i)
            if (std::find(gm.gameObjsList.begin(), gm.gameObjsList.end(), resumed[i]) !=
                gm.gameObjsList.end()) {
                EXPECT_EQ(CellOf(gm, *resumed[i]), std::optional(GridCell{cells[i].column, cells[i].row + 1}))
                    << "one row lower";
            }
    }
}

// The hand-over of a real turn saves: the new turn number, the grid one step lower, the collected balls.
TEST(GameManagerSave, TheTurnsHandOverSaves) {
    SavedField s;
    Playfield& f = *s.field;
    GameManager& gm = s.gm();
    f.PlaceBrick(2, 1, 8);
    const Vec3 start = gm.gameObjsList[0]->WorldPosition();
    gm.ballToAddCount = 2;  // two extra-ball pickups collected during the volley
    const int turn = gm.nTurn;

    gm.OnTurnEnded();
    f.RunFor(0.55);
    ASSERT_TRUE(gm.canBuyBall);

    EXPECT_EQ(s.data->ReadFixed(Fixed::GameTurn), turn + 1);
    EXPECT_EQ(s.data->ReadFixed(Fixed::PlayerBallCount), 2);
    EXPECT_EQ(f.player->balls.size(), 3u);
    EXPECT_EQ(s.data->ReadFixed(Fixed::ObjCount), 1);
    const GameDataManager::ObjElement e = s.data->FindObjElement(0);
    const float y = GameDataManager::ParseFloat(e.Attribute("Tran_y")).value_or(0);
    // Exactly where the slide ended, not a frame before it (a frame is 1/30 of the step).
    EXPECT_NEAR(y, start.y - gm.stepX, gm.stepX * 1e-4f) << "saved at the end of the slide";
    EXPECT_EQ(Services::Store().GetString(kKey), s.data->Text());
}

// Continue judges the saved grid as the turn that saved it did, before its slide: the oldest brick one row
// above the last plays on (the likeliest moment to quit), one in the last row is lost, and every row gets
// the verdict a normal turn gives the brick one row higher.
TEST(GameManagerSave, ContinueJudgesTheSavedGridAsItsTurnDid) {
    const int last = Playfield().gm->numberOfRow;
    for (int row = last - 3; row <= last; ++row) {
        SCOPED_TRACE(row);
        bool turnLost = false;
        {
            SavedField s;
            s.field->PlaceBrick(3, row - 1, 4);
            s.gm().OnTurnEnded();
            s.field->RunFor(1.05);
            turnLost = s.gm().gameObjsList.empty();
        }
        std::string stored;
        {
            SavedField s;
            s.field->PlaceBrick(3, row, 4);
            s.gm().SaveData();
            stored = Services::Store().GetString(kKey);
        }
        SavedField r(stored);
        r.gm().ResetGameFromData();
        ASSERT_EQ(r.gm().gameObjsList.size(), 1u);
        r.field->RunFor(1.05);
        const bool resumeLost = r.gm().gameObjsList.empty();
        EXPECT_EQ(resumeLost, turnLost);
        EXPECT_EQ(resumeLost, row == last);
        if (resumeLost) {
            EXPECT_EQ(Services::Store().GetString(kKey, "absent"), "") << "game over empties the saved entry";
            EXPECT_FALSE(r.field->player->Object().ActiveSelf());
        } else {
            EXPECT_TRUE(r.gm().canBuyBall);
            EXPECT_TRUE(r.field->Listening()) << "the launcher is handed over";
        }
    }
}

// ResetGameFromData is only offered for a valid save; if it is reached with a bad one, a new game starts.
TEST(GameManagerSave, ABadDocumentIsNeverRebuilt) {
    const char* broken[] = {
        "<resources><GameScore Score=\"5\" />",
        "<resources><GameScore Score=\"5\" /><GameTurn Turn=\"3\" /><BallCost Cost=\"6\" />"
        "<ObjCount objCount=\"1\" /><PlayerBallCount playerBallCount=\"0\" /><MinCellCount "
        "currentMinCellCount=\"1\" />"
        "<MaxCellCount currentMaxCellCount=\"3\" /><Game_obj Tran_ID=\"0\" Tran_x=\"0\" Tran_y=\"0\" "
        "obj_type=\"Block\" blockType=\"9\" blockNum=\"2\" /></resources>",
    };
    for (const char* text : broken) {
        SavedField r(text);
        r.gm().ResetGameFromData();
        EXPECT_EQ(r.gm().nTurn, 1) << text;
        EXPECT_EQ(r.gm().nScore, 0) << text;
        EXPECT_TRUE(r.gm().gameObjsList.empty()) << text;
        r.field->RunFor(0.55);  // the new game's first hand-over saves a good document
        std::string reason;
        EXPECT_TRUE(r.data->IsValidSave(&reason, 5, 63)) << text << ": " << reason;
    }
}

// The real game scene saves at its first hand-over, in a form the next start of the app accepts.
TEST(GameManagerSave, TheGameSceneSavesAtItsFirstHandOver) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    Ostrelle::Tarvix::Testing::GameFixture game(450, 800, store);
    ASSERT_TRUE(game.RunUntil([&] { return game.gm().canBuyBall; }, 120));
    const std::string stored = store->GetString(kKey);
    GameDataManager* data = GameDataManager::instance;
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(stored, data->Text());
    EXPECT_EQ(data->ReadFixed(Fixed::GameTurn), 1);
    EXPECT_EQ(data->ReadFixed(Fixed::ObjCount), int(game.gm().gameObjsList.size()));
    EXPECT_EQ(data->ReadFixed(Fixed::PlayerBallCount), 0);

    GameDataManager next;  // what the next start loads
    next.LoadText(stored);
    const GameManager& gm = game.gm();
    std::string reason;
    EXPECT_TRUE(
        next.IsValidSave(&reason, int(gm.brickTemplates.size()), (gm.numberOfRow + 1) * gm.numberOfColumn))
        << reason;
    EXPECT_EQ(next.Text(), stored);
}

// One object saved at one window shape and resumed at another, for every pair of the phone and tablet shapes:
// a lone object (or every object in the middle column, whose x is the same at every step) sits on a cell of
// several grids, and only the step stored beside the save says which one it was saved on.
struct Shape {
    int w, h;
};
const Shape kResumeShapes[] = {{450, 800}, {450, 975}, {450, 1100}, {390, 844}, {1080, 2340}, {768, 1024}};

struct OneBrickSave {
    std::string text;
    float step = 0;
    Vec3 position;
};

Ostrelle::Tarvix::Testing::PlayfieldOptions At(Shape s) {
    Ostrelle::Tarvix::Testing::PlayfieldOptions o;
    o.width = s.w;
    o.height = s.h;
    return o;
}

OneBrickSave SaveOneBrick(Shape shape, GridCell cell) {
    SavedField s("", At(shape));
    s.field->PlaceBrick(cell.column, cell.row, 40);
    s.gm().SaveData();
    return {Services::Store().GetString(kKey), Services::Store().GetFloat(GameDataManager::kGridName, -1),
            s.gm().gameObjsList.at(0)->WorldPosition()};
}

// Continue at this shape: where the brick comes back, whether the launcher is handed over (not lost), and,
// when it is, whether the next volley fires and comes back.
struct Continued {
    std::optional<GridCell> cell;
    Vec3 position;
    bool handedOver = false, volleyPlayed = false;
};
Continued Continue(Shape shape, const OneBrickSave& save, bool withStep, bool volley) {
    SavedField r(save.text, At(shape), withStep ? std::optional(save.step) : std::nullopt);
    GameManager& gm = r.gm();
    gm.ResetGameFromData();
    Continued c;
    if (gm.gameObjsList.size() != 1) return c;
    c.cell = CellOf(gm, *gm.gameObjsList[0]);
    c.position = gm.gameObjsList[0]->WorldPosition();
    r.field->RunFor(0.55);
    c.handedOver = r.field->Listening();
    if (!c.handedOver || !volley) return c;
    const int turn = gm.nTurn;
    r.field->player->EndFiring({0.35f, 1, 0});
    if (!r.field->Fired()) return c;
    if (!r.field->StepUntil([&] { return r.field->player->AllBallsStoped(); }, 4000)) return c;
    r.field->RunFor(0.1);
    c.volleyPlayed = gm.nTurn == turn + 1;
    return c;
}

std::string Name(Shape s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

TEST(GameManagerSave, ALoneBrickResumedAtAnyShapeComesBackOnItsCellAndPlaysOnWithTheStoredStep) {
    int leftWithout = 0;
    for (Shape from : kResumeShapes)
        for (int column : {0, 3})
            for (int row = 0; row <= 7; ++row) {
                const GridCell cell{column, row};
                const OneBrickSave save = SaveOneBrick(from, cell);
                ASSERT_GT(save.step, 0) << "the step is stored with the game";
                const Continued home = Continue(from, save, true, false);
                ASSERT_EQ(home.cell, std::optional(cell));
                ASSERT_TRUE(home.handedOver) << "rows 0 to 7 play on where they were saved";
                for (Shape to : kResumeShapes) {
                    if (to.w == from.w && to.h == from.h) continue;
                    SCOPED_TRACE(Name(from) + " -> " + Name(to) + ", column " + std::to_string(column) +
                                 " row " + std::to_string(row));
                    const Continued with = Continue(to, save, true, true);
                    EXPECT_EQ(with.cell, std::optional(cell));
                    EXPECT_TRUE(with.handedOver) << "Continue does not lose it";
                    EXPECT_TRUE(with.volleyPlayed);
                    const Continued without = Continue(to, save, false, false);
                    const bool left = std::fabs(without.position.x - save.position.x) < 1e-5f &&
                                      std::fabs(without.position.y - save.position.y) < 1e-5f;
                    EXPECT_TRUE(without.cell == std::optional(cell) || left)
                        << "an earlier build's save is read as its cell or left where saved";
                    leftWithout += without.cell != std::optional(cell) ? 1 : 0;
                }
            }
    EXPECT_GT(leftWithout, 0) << "the table holds saves that only the stored step can read";
}

// Saved at 450 x 800 in column 3 row 7 (x -0.3, y -1.875), resumed taller, the brick came back a row lower
// and Continue lost the game; saved at 450 x 1100 in column 0 row 7, resumed at 450 x 800, it came back a
// column right and a row up. Saved by this build, each comes back on its cell, and its next volley plays.
TEST(GameManagerSave, TheResumesThatMisplacedABrickPlayOn) {
    const OneBrickSave middle = SaveOneBrick({450, 800}, {3, 7});
    EXPECT_NEAR(middle.position.x, -0.3f, 1e-4f);
    EXPECT_NEAR(middle.position.y, -1.875f, 1e-4f);
    for (Shape to : {Shape{450, 975}, Shape{1080, 2340}}) {
        SCOPED_TRACE(Name(to));
        const Continued c = Continue(to, middle, true, true);
        EXPECT_EQ(c.cell, std::optional(GridCell{3, 7}));
        EXPECT_TRUE(c.handedOver);
        EXPECT_TRUE(c.volleyPlayed);
    }
    const Continued c = Continue({450, 800}, SaveOneBrick({450, 1100}, {0, 7}), true, true);
    EXPECT_EQ(c.cell, std::optional(GridCell{0, 7}));
    EXPECT_TRUE(c.handedOver);
    EXPECT_TRUE(c.volleyPlayed);
}

// A save whose stored step no longer fits it (an earlier build saved over a later one's game) is read as a
// save without one.
TEST(GameManagerSave, AStoredStepTheSaveDoesNotFitIsPassedOver) {
    OneBrickSave save = SaveOneBrick({450, 800}, {0, 3});
    save.step *= 1.37f;
    const Continued c = Continue({450, 975}, save, true, false);
    const Continued without = Continue({450, 975}, save, false, false);
    EXPECT_EQ(c.cell, without.cell);
    EXPECT_FLOAT_EQ(c.position.x, without.position.x);
    EXPECT_FLOAT_EQ(c.position.y, without.position.y);
}

}  // namespace
