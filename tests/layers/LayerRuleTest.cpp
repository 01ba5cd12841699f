// The layer rule the build runs (scripts/check-layers.cmake), tried on small source trees of one file each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Processes.h"

namespace {

namespace fs = std::filesystem;
using Ostrelle::Tarvix::Testing::Shell;
using Ostrelle::Tarvix::Testing::TempDir;

// One case for the rule. Check writes text into file and runs the script over the result, and the
// test then compares what was said with refusal.
struct Tree {
    std::string file;                    // under src/
    std::string text;                    // its include lines
    std::vector<std::string> alsoThere;  // empty files its includes may find
    std::string refusal;                 // the line the rule writes; empty: the tree passes
};

// What the script run gave back: its exit code, and its standard output and error output in one
// string.
struct Checked {
    int code;
    std::string said;
};

// Builds the tree under a fresh temporary folder, runs the rule on it with CMake in script mode
// and removes the folder again. Each case gets its own folder, so files of one case cannot satisfy
// the includes of another.
Checked Check(const Tree& tree) {
    const fs::path root = TempDir("layers");
    for (const std::string& other : tree.alsoThere) {
        fs::create_directories((root / "src" / other).parent_path());
        // Opening the stream is enough to create an empty file. The temporary closes it at the end
        // of the statement, before the script looks for it.
        std::ofstream(root / "src" / other);
    }
    fs::create_directories((root / "src" / tree.file).parent_path());
    std::ofstream(root / "src" / tree.file) << tree.text;
    // The two TARVIX macros are string literals that the compiler joins to the text around them.
    // CMake needs the -D definition ahead of -P to pass it to the script. The single quotes keep
    // paths with spaces whole, and 2>&1 brings CMake's error messages into the captured output.
    const auto r = Shell("'" TARVIX_CMAKE "' -DTARVIX_SOURCE_DIR='" + root.string() +
                         "' -P '" TARVIX_LAYER_RULE "' 2>&1");
    fs::remove_all(root);
    return {r.code, r.out};
}

// The cases cover the library limits, the limits between folders and a folder that belongs to no
// layer. The last one includes only a standard header, so its place alone gets it refused.
TEST(LayerRule, RefusesEachCrossingWithALineNamingTheFileAndTheRule) {
    const std::vector<Tree> refused{
        {"flow/Utils.cpp",
         "#include <SDL2/SDL.h>\nint f() { return SDL_GetTicks(); }\n",
         {},
         "src/flow/Utils.cpp: #include <SDL2/SDL.h> refused: SDL only in platform/ app/"},
        // Resolved beside the file first, as the compiler does, before the folders are compared.
        {"screens/Shop.cpp",
         "#include \"../platform/simulated/SimulatedAdTiers.h\"\n",
         {"platform/simulated/SimulatedAdTiers.h"},
         "src/screens/Shop.cpp: #include \"../platform/simulated/SimulatedAdTiers.h\" "
         "(platform/simulated/SimulatedAdTiers.h) refused: the game (flow/ launcher/ screens/ services/) "
         "includes only common/ flow/ launcher/ screens/ services/"},
        // Every file of a layer, not only its headers.
        {"common/Random.cpp",
         "  #  include \"flow/GameManager.h\"\n",
         {},
         "src/common/Random.cpp: #include \"flow/GameManager.h\" refused: the runtime (common/) includes "
         "only "
         "common/"},
        {"common/Scene.cpp",
         "#include <box2d/box2d.h>\n",
         {},
         "src/common/Scene.cpp: #include <box2d/box2d.h> refused: Box2D only in common/Physics2D*.cpp"},
        {"flow/GameManagerSave.cpp",
         "#include <pugixml.hpp>\n",
         {},
         "src/flow/GameManagerSave.cpp: #include <pugixml.hpp> refused: pugixml only in "
         "flow/GameDataManager.cpp"},
        {"services/Store.cpp",
         "#include \"sqlite3.h\"\n",
         {},
         "src/services/Store.cpp: #include \"sqlite3.h\" refused: SQLite only in platform/ app/"},
        {"launcher/Web.h",
         "#include <emscripten/html5.h>\n",
         {},
         "src/launcher/Web.h: #include <emscripten/html5.h> refused: the browser toolchain only in platform/ "
         "app/"},
        {"platform/sdl/SdlGame.cpp",
         "#include \"flow/GameManager.h\"\n",
         {},
         "src/platform/sdl/SdlGame.cpp: #include \"flow/GameManager.h\" refused: platform (platform/) "
         "includes "
         "only common/ platform/"},
        {"tools/Tool.cpp", "#include <vector>\n", {}, "src/tools/Tool.cpp: in no layer of the rules"},
    };
    for (const Tree& tree : refused) {
        SCOPED_TRACE(tree.file);
        const Checked c = Check(tree);
        EXPECT_NE(c.code, 0);
        // Searches for the line within the output, since CMake puts text of its own around an
        // error message. The whole output is printed on a mismatch.
        EXPECT_NE(c.said.find(tree.refusal), std::string::npos) << c.said;
    }
}

// The counterpart to the refusals: files that may use a restricted library, and includes within
// the allowed folders. The Physics2DGrid case shows that the Box2D exception is a name pattern,
// not a single file.
TEST(LayerRule, LetsTheListedExceptionsAndOrdinaryIncludesPass) {
    const std::vector<Tree> allowed{
        {"common/Physics2D.cpp", "#include <box2d/box2d.h>\n#include \"common/Physics2D.h\"\n", {}, ""},
        {"common/Physics2DGrid.cpp", "#include <box2d/box2d.h>\n", {}, ""},
        {"flow/GameDataManager.cpp", "#include <pugixml.hpp>\n", {}, ""},
        {"platform/sdl/SdlApp.cpp", "#include <SDL.h>\n#include \"common/Scene.h\"\n", {}, ""},
        {"platform/web/WebStore.cpp", "#include <emscripten.h>\n#include <sqlite3.h>\n", {}, ""},
        {"app/AppRunner.cpp",
         "#include <emscripten/emscripten.h>\n#include \"flow/GameManager.h\"\n",
         {},
         ""},
        // A header found beside the file belongs to the file's own folder.
        {"screens/Shop.cpp", "#include \"ShopRow.h\"\n#include <fmt/format.h>\n", {"screens/ShopRow.h"}, ""},
    };
    for (const Tree& tree : allowed) {
        SCOPED_TRACE(tree.file);
        const Checked c = Check(tree);
        EXPECT_EQ(c.code, 0) << c.said;
        // A passing run must also be silent, so a stray warning fails the test even when the exit
        // code is 0.
        EXPECT_EQ(c.said, "");
    }
}

}  // namespace
