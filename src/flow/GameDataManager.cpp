/*
 * Holds the state of a game as one XML tree in memory and moves it to and from the key-value store
 * as text. The first OnEnable parses the stored text; the setters then edit the tree, and no edit
 * reaches the store until Store writes the root out. notSaved_ holds the reason why the tree does
 * not stand for a save, and is empty once a text has parsed or Store has run. Parsing proves only
 * well-formed XML, so IsValidSave has to pass before the contents are relied on: ReadFixed quietly
 * turns an unreadable number into 0.
 */
#include "flow/GameDataManager.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "common/FloatText.h"
#include "common/Services.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {

struct FixedName {
    const char* element;
    const char* attribute;
};
// Indexed by the Fixed enum cast to int, here and in IsValidSave, so the rows must stay in the
// enum's order. A missing row would leave null names at the end.
constexpr FixedName kFixed[GameDataManager::kFixedCount] = {
    {"GameScore", "Score"},
    {"GameTurn", "Turn"},
    {"BallCost", "Cost"},
    {"ObjCount", "objCount"},
    {"PlayerBallCount", "playerBallCount"},
    {"MinCellCount", "currentMinCellCount"},
    {"MaxCellCount", "currentMaxCellCount"},
};

constexpr const char* kRoot = "resources";
constexpr const char* kObj = "Game_obj";
// What IsValidSave demands of each object, and what createObjElement writes. A name added here
// alone would make every new save invalid.
constexpr const char* kObjAttributes[] = {"Tran_ID", "Tran_x", "Tran_y", "obj_type", "blockType", "blockNum"};

// pugixml hands its output over in pieces, so write appends; the constructor empties the target
// first, which lets a buffer be used again. The string must outlive the writer.
struct StringWriter : pugi::xml_writer {
    explicit StringWriter(std::string& to) : out(to) { out.clear(); }
    std::string& out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

// A stored value as it appears in a reason; long ones are cut so that a log line stays a line.
std::string Shown(std::string_view v) {
    // Counted in bytes: 40 are shown whole, 41 become the first 40 and three dots.
    constexpr std::size_t kMax = 40;
    return v.size() <= kMax ? std::string(v) : std::string(v.substr(0, kMax)) + "...";
}

// Objects and fixed elements are siblings under the root, so each walk over its children has to
// filter by name.
bool IsObjElement(const pugi::xml_node& n) {
    return n.type() == pugi::node_element && std::strcmp(n.name(), kObj) == 0;
}

// ObjElement carries its node as an untyped pointer, turned back into a pugixml handle here. Null
// gives an empty node, on which reads yield empty text and changes do nothing.
pugi::xml_node Node(void* handle) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle)); }

}  // namespace

struct GameDataManager::Document {
    pugi::xml_document xml;
};

// A missing attribute reads as "", not null. The characters belong to the tree, so copy them
// before changing the attribute or resetting the tree.
const char* GameDataManager::ObjElement::Attribute(const char* name) const {
    return Node(node_).attribute(name).value();
}

void GameDataManager::ObjElement::SetAttribute(const char* name, const char* value) {
    pugi::xml_node n = Node(node_);
    pugi::xml_attribute a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(value);
}

const char* GameDataManager::FixedElement(Fixed f) { return kFixed[int(f)].element; }
const char* GameDataManager::FixedAttribute(Fixed f) { return kFixed[int(f)].attribute; }

// The zeroed tree exists from construction on, so reads and edits work even before OnEnable.
GameDataManager::GameDataManager() : doc_(std::make_unique<Document>()), notSaved_("nothing is saved") {
    MakeFresh();
}

GameDataManager::~GameDataManager() {
    // A newer manager may have taken over instance in its Awake; that pointer must survive this
    // one's end.
    if (instance == this) instance = nullptr;
}

void GameDataManager::Awake() { instance = this; }

void GameDataManager::OnEnable() {
    // Loads once only: enabling the object again would otherwise replace edits not yet stored with
    // the older saved text.
    if (loaded_) return;
    loaded_ = true;
    LoadText(Services::Store().GetString(dataName, ""));
}

void GameDataManager::MakeFresh() {
    // Frees every node, so any ObjElement obtained earlier dangles from here on.
    doc_->xml.reset();
    pugi::xml_node decl = doc_->xml.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-16";
    decl.append_attribute("standalone") = "no";
    pugi::xml_node root = doc_->xml.append_child(kRoot);
    for (const FixedName& f : kFixed) root.append_child(f.element).append_attribute(f.attribute) = "0";
}

void GameDataManager::LoadText(const std::string& text) {
    // Every early return below thus leaves a usable tree of zeros, never the previous game's.
    MakeFresh();
    notSaved_.clear();
    if (text.empty()) {
        notSaved_ = "nothing is saved";
        return;
    }
    if (text.size() > kMaxTextBytes) {
        notSaved_ =
            fmt::format("the saved text has {} bytes, more than the {} accepted", text.size(), kMaxTextBytes);
        return;
    }
    const pugi::xml_parse_result r =
        doc_->xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        notSaved_ = fmt::format("the saved text is not well-formed XML ({} at offset {})", r.description(),
                                static_cast<long long>(r.offset));
        // A failed parse can leave the part read before the error in the tree, so it is thrown
        // away.
        MakeFresh();
    }
}

void GameDataManager::ResetGameData() {
    MakeFresh();
    notSaved_ = "nothing is saved (a new game has started)";
    Services::Store().DeleteKey(dataName);
    // The grid step lives under its own key and has to go with the text, or the next game would
    // find the old game's step.
    Services::Store().DeleteKey(kGridName);
}

void GameDataManager::StoreGridStep(float step) { Services::Store().SetFloat(kGridName, step); }

std::optional<float> GameDataManager::StoredGridStep() {
    IKeyValueStore& store = Services::Store();
    if (!store.HasKey(kGridName)) return std::nullopt;
    const float step = store.GetFloat(kGridName, 0);
    // Zero, negative, infinite and NaN steps count as none stored.
    if (!std::isfinite(step) || !(step > 0)) return std::nullopt;
    return step;
}

// Neither looks for an existing Tran_ID nor touches ObjCount. The caller keeps them in step
// through SetFixed: for IsValidSave, three objects need the IDs 0, 1 and 2 and an ObjCount of 3.
GameDataManager::ObjElement GameDataManager::createObjElement(int Tran_ID, float Tran_x, float Tran_y,
                                                              const std::string& Tran_type, int blockType,
                                                              int blockNum) {
    pugi::xml_node root = doc_->xml.document_element();
    if (!root) root = doc_->xml.append_child(kRoot);
    pugi::xml_node e = root.append_child(kObj);
    e.append_attribute("Tran_ID") = FormatInt(Tran_ID).c_str();
    e.append_attribute("Tran_x") = FormatFloat(Tran_x).c_str();
    e.append_attribute("Tran_y") = FormatFloat(Tran_y).c_str();
    e.append_attribute("obj_type") = Tran_type.c_str();
    e.append_attribute("blockType") = FormatInt(blockType).c_str();
    e.append_attribute("blockNum") = FormatInt(blockNum).c_str();
    return ObjElement(e.internal_object());
}

void GameDataManager::removeObjElement(int Tran_ID) {
    const std::string id = FormatInt(Tran_ID);
    pugi::xml_node root = doc_->xml.document_element();
    for (pugi::xml_node n = root.first_child(); n;) {
        // Taken before the removal, which frees n. The walk goes on after a match, so duplicates
        // go too; the remaining IDs are not renumbered.
        const pugi::xml_node next = n.next_sibling();
        if (IsObjElement(n) && id == n.attribute("Tran_ID").value()) root.remove_child(n);
        n = next;
    }
}

GameDataManager::ObjElement GameDataManager::FindObjElement(int Tran_ID) const {
    const std::string id = FormatInt(Tran_ID);
    // IDs are compared as text and the first match wins; without one the caller gets an empty
    // ObjElement.
    for (pugi::xml_node n : doc_->xml.document_element().children())
        if (IsObjElement(n) && id == n.attribute("Tran_ID").value()) return ObjElement(n.internal_object());
    return {};
}

// Stores any int unchecked; the ranges are tested only in IsValidSave.
void GameDataManager::SetFixed(Fixed f, int value) {
    pugi::xml_node root = doc_->xml.document_element();
    if (!root) root = doc_->xml.append_child(kRoot);
    pugi::xml_node e = root.child(FixedElement(f));
    if (!e) e = root.append_child(FixedElement(f));
    pugi::xml_attribute a = e.attribute(FixedAttribute(f));
    if (!a) a = e.append_attribute(FixedAttribute(f));
    a.set_value(FormatInt(value).c_str());
}

int GameDataManager::ReadFixed(Fixed f) const {
    const pugi::xml_node e = doc_->xml.document_element().child(FixedElement(f));
    // A missing element or attribute reads as "", which ParseInt refuses, so it gives 0 just as a
    // malformed number does.
    return ParseInt(e.attribute(FixedAttribute(f)).value()).value_or(0);
}

std::string GameDataManager::Text() const {
    std::string text;
    WriteText(text);
    return text;
}

void GameDataManager::WriteText(std::string& out) const {
    // The document's declaration node is left out on purpose: only the root reaches the store.
    StringWriter w(out);
    const pugi::xml_node root = doc_->xml.document_element();
    if (root) root.print(w, "  ", pugi::format_default, pugi::encoding_utf8);
}

std::string GameDataManager::DocumentText() const {
    std::string text;
    StringWriter w(text);
    // The flag only keeps pugixml from adding a declaration of its own. The one MakeFresh puts in
    // the tree is still printed, while a loaded tree has none because parse_default drops it.
    doc_->xml.save(w, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return text;
}

void GameDataManager::Store() {
    // One buffer for every save: the text is as long as the last one, give or take a brick.
    WriteText(storeText_);
    Services::Store().SetString(dataName, storeText_);
    notSaved_.clear();  // what is stored now is this document
}

// Stops at the first failure and reports that one; on success reason is left untouched. The tree
// is only read.
bool GameDataManager::IsValidSave(std::string* reason, int brickTemplateCount, int maxObjects) const {
    auto fail = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    if (!notSaved_.empty()) return fail(notSaved_);

    const pugi::xml_node root = doc_->xml.document_element();
    if (!root || std::strcmp(root.name(), kRoot) != 0) return fail("the root element is not \"resources\"");

    int values[kFixedCount] = {};
    for (int i = 0; i < kFixedCount; ++i) {
        const pugi::xml_node e = root.child(kFixed[i].element);
        if (!e) return fail(fmt::format("the element \"{}\" is missing", kFixed[i].element));
        const pugi::xml_attribute a = e.attribute(kFixed[i].attribute);
        if (!a)
            return fail(
                fmt::format("\"{}\" has no attribute \"{}\"", kFixed[i].element, kFixed[i].attribute));
        const std::optional<int> v = ParseInt(a.value());
        if (!v)
            return fail(fmt::format("\"{}\" of \"{}\" is not a number: \"{}\"", kFixed[i].attribute,
                                    kFixed[i].element, Shown(a.value())));
        values[i] = *v;
    }
    for (const Fixed f :
         {Fixed::GameScore, Fixed::GameTurn, Fixed::BallCost, Fixed::MinCellCount, Fixed::MaxCellCount}) {
        const int v = values[int(f)];
        if (v < 0 || v > kMaxCount)
            return fail(fmt::format("{} {} is outside 0..{}", FixedAttribute(f), v, kMaxCount));
    }
    const int objCount = values[int(Fixed::ObjCount)];
    // Both bounds must hold before slots is sized: a negative count would turn into a huge size,
    // and a large one would allocate whatever the text asks for.
    if (objCount < 0) return fail(fmt::format("objCount {} is negative", objCount));
    if (objCount > maxObjects)
        return fail(
            fmt::format("objCount {} is more than the {} objects the grid can hold", objCount, maxObjects));
    const int extraBalls = values[int(Fixed::PlayerBallCount)];
    if (extraBalls < 0 || extraBalls > kMaxExtraBalls)
        return fail(fmt::format("playerBallCount {} is outside 0..{}", extraBalls, kMaxExtraBalls));

    // One pass: each object element has its own index below objCount.
    std::vector<pugi::xml_node> slots(static_cast<std::size_t>(objCount));
    for (pugi::xml_node n : root.children()) {
        if (!IsObjElement(n)) continue;
        const char* idText = n.attribute("Tran_ID").value();
        const std::optional<int> id = ParseInt(idText);
        // The number must print back to the same text: "07" parses as 7 but is refused, since
        // FindObjElement and removeObjElement look for "7".
        if (!id || FormatInt(*id) != idText)
            return fail(
                fmt::format("an object element has the Tran_ID \"{}\", not a plain number", Shown(idText)));
        if (*id < 0 || *id >= objCount)
            return fail(fmt::format("an object element has the Tran_ID {}, outside 0..objCount - 1 ({})", *id,
                                    objCount - 1));
        if (slots[std::size_t(*id)]) return fail(fmt::format("two object elements have the Tran_ID {}", *id));
        slots[std::size_t(*id)] = n;
    }
    for (int i = 0; i < objCount; ++i) {
        const pugi::xml_node e = slots[std::size_t(i)];
        // IDs are unique and in range by now, so a gap shows as an empty slot: with objCount 3 and
        // the IDs 0 and 2, object 1 is reported.
        if (!e) return fail(fmt::format("no object element with Tran_ID {} (objCount {})", i, objCount));
        for (const char* name : kObjAttributes)
            if (!e.attribute(name)) return fail(fmt::format("object {} has no attribute \"{}\"", i, name));
        for (const char* name : {"Tran_x", "Tran_y"})
            if (!ParseFloat(e.attribute(name).value()))
                return fail(fmt::format("\"{}\" of object {} is not a finite number: \"{}\"", name, i,
                                        Shown(e.attribute(name).value())));
        // Both must be numbers for pickups as well, but their ranges matter only for bricks.
        std::optional<int> ints[2];
        const char* intNames[2] = {"blockType", "blockNum"};
        for (int k = 0; k < 2; ++k) {
            ints[k] = ParseInt(e.attribute(intNames[k]).value());
            if (!ints[k])
                return fail(fmt::format("\"{}\" of object {} is not a number: \"{}\"", intNames[k], i,
                                        Shown(e.attribute(intNames[k]).value())));
        }
        const std::string_view type = e.attribute("obj_type").value();
        if (type == kBlock) {
            // The value picks a template by index: with 3 templates, 0 to 2 pass.
            if (*ints[0] < 0 || *ints[0] >= brickTemplateCount)
                return fail(fmt::format("object {} names brick template {}, but there are {}", i, *ints[0],
                                        brickTemplateCount));
            if (*ints[1] < 1 || *ints[1] > kMaxCount)
                return fail(fmt::format("brick {} has the number {}", i, *ints[1]));
        } else if (type != kAddBall && type != kAddCoin) {
            return fail(fmt::format("object {} has the unknown obj_type \"{}\"", i, Shown(type)));
        }
    }
    return true;
}

std::string GameDataManager::FormatInt(int value) {
    // The longest int, -2147483648, takes 11 characters. to_chars writes no terminator, so the
    // length comes from r.ptr.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string GameDataManager::FormatFloat(float value) { return Common::FloatText(value); }

std::optional<int> GameDataManager::ParseInt(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    // The whole text must be the number: "12a" stops before the end, " 5" and "+5" do not start as
    // one, and a value too large for int sets ec.
    if (text.empty() || r.ec != std::errc{} || r.ptr != end) return std::nullopt;
    return v;
}

std::optional<float> GameDataManager::ParseFloat(std::string_view text) { return Common::FloatFromText(text); }

}  // namespace Ostrelle::Tarvix
