// Holds the saved-game document: the score, turn, ball price, brick-number range and every grid object of the
// game in progress, stored as XML text under one key of the key-value store.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/Component.h"

namespace Ostrelle::Tarvix {

class GameDataManager : public Common::Component {
public:
    static inline GameDataManager* instance = nullptr;

    // The seven elements that open the document, in document order; each has one integer attribute.
    enum class Fixed { GameScore, GameTurn, BallCost, ObjCount, PlayerBallCount, MinCellCount, MaxCellCount };
    static constexpr int kFixedCount = 7;
    static const char* FixedElement(Fixed f);
    static const char* FixedAttribute(Fixed f);

    // "obj_type" values.
    static constexpr const char* kBlock = "Block";
    static constexpr const char* kAddBall = "AddBall";
    static constexpr const char* kAddCoin = "AddCoin";

    // A stored text longer than this is not parsed at all (a real save is a few kilobytes).
    static constexpr std::size_t kMaxTextBytes = 1024 * 1024;
    // Upper bound on "objCount" when the caller knows no tighter one.
    static constexpr int kMaxObjects = 1000;
    // Upper bound on the balls beyond the first; the restore adds them one by one.
    static constexpr int kMaxExtraBalls = 100000;
    // Upper bound on the score, turn, price and brick numbers: play adds to them a step at a time, and from
    // here it would take a billion steps to overflow.
    static constexpr int kMaxCount = 1000000000;

    // The store key of the saved game.
    static constexpr const char* kDataName = "Tarvix_GameData";
    // The store key of the step of the grid the saved game was laid out on (the window's shape at start sets
    // it). Kept beside the document, whose text keeps its form, and written in the same unit.
    static constexpr const char* kGridName = "Tarvix_GameGrid";

    // One "Game_obj" element of the document, or none (false). A handle: it writes through to the element
    // and is valid while the element is in the document.
    class ObjElement {
    public:
        ObjElement() = default;
        explicit operator bool() const { return node_ != nullptr; }
        // The attribute's text; "" when the element or the attribute is missing.
        const char* Attribute(const char* name) const;
        void SetAttribute(const char* name, const char* value);

    private:
        friend class GameDataManager;
        explicit ObjElement(void* node) : node_(node) {}
        void* node_ = nullptr;  // the XML library's node; its type stays out of this header
    };

    std::string dataName = kDataName;

    GameDataManager();
    ~GameDataManager() override;
    void Awake() override;
    // The first activation loads the stored document, before any component's Start.
    void OnEnable() override;

    // A fresh document, and the stored entry deleted.
    void ResetGameData();
    // Appends a "Game_obj" element as the last child of the root and returns it.
    ObjElement createObjElement(int Tran_ID, float Tran_x, float Tran_y, const std::string& Tran_type,
                                int blockType, int blockNum);
    // Removes every "Game_obj" element whose "Tran_ID" text is Tran_ID in decimal.
    void removeObjElement(int Tran_ID);
    // The first "Game_obj" element whose "Tran_ID" text is Tran_ID in decimal; empty if there is none.
    ObjElement FindObjElement(int Tran_ID) const;

    void SetFixed(Fixed f, int value);
    // The value of a fixed attribute; 0 when it is missing or not a number (IsValidSave tells those apart).
    int ReadFixed(Fixed f) const;

    // The stored form: the root element and everything below it, indented by two spaces, no declaration.
    std::string Text() const;
    void WriteText(std::string& out) const;  // the same, into out's buffer
    // The whole document in the same form, its declaration included (the store never sees that).
    std::string DocumentText() const;
    // Writes Text() under dataName. The store commits the write before returning.
    void Store();
    // The grid step under kGridName; the caller writes it in the unit that stores the document.
    static void StoreGridStep(float step);
    // The step stored beside the document; none when the save came from an earlier build (or the value is
    // no step at all).
    static std::optional<float> StoredGridStep();
    // Room in the save buffer for a document of this many grid objects.
    void MakeRoom(int objects) { storeText_.reserve(std::size_t(std::max(0, objects)) * 128 + 512); }
    // Replaces the document by the parse of text; loading uses this. Empty text, text over kMaxTextBytes
    // (not parsed at all) and text that is not well-formed leave a fresh document, and IsValidSave says why.
    void LoadText(const std::string& text);

    // Whether the document holds a game that can be resumed. It must have come from the store (a non-empty
    // text under the size cap that is well-formed XML) or have been stored since; every fixed element and
    // attribute is there and numeric; the score, turn, price and brick-number range lie in 0..kMaxCount; 0 <=
    // objCount <= maxObjects; 0 <= playerBallCount <= kMaxExtraBalls; the object elements carry the ids 0 ..
    // objCount - 1 in plain decimal, each exactly once, with six attributes, finite coordinates, numeric
    // blockType and blockNum and a known "obj_type"; a brick names a template in [0, brickTemplateCount) and
    // has a number in 1..kMaxCount. So the text is read one way only: no element is left over for a later
    // save to bring back. On false, reason (if given) says what is wrong.
    bool IsValidSave(std::string* reason, int brickTemplateCount, int maxObjects = kMaxObjects) const;

    // Numbers in the document: C-locale text whatever the process locale, floats in the shortest form that
    // reads back to the same value; the parses take the whole string or nothing.
    static std::string FormatInt(int value);
    static std::string FormatFloat(float value);
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);  // finite values only

private:
    struct Document;
    void MakeFresh();

    std::unique_ptr<Document> doc_;

    bool loaded_ = false;
    // Why the document is no saved game (nothing stored, too large, not well-formed); empty once it is stored
    // or was loaded from a well-formed text.
    std::string notSaved_;
    std::string storeText_;
};

}  // namespace Ostrelle::Tarvix
