# The browser build's outputs (scripts/web): tarvix.js, tarvix.wasm and tarvix.data (the assets, mounted at
# /assets), loaded by web/index.html. The page's Module sets the arguments, the fonts and the data mount.
set_target_properties(tarvix PROPERTIES SUFFIX ".js")
target_link_options(tarvix PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=64MB"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS','addRunDependency','removeRunDependency','UTF8ToString']"
  # The page's tests read the game's state (app/PageState).
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free','_tarvix_page_state']"
  # SDL's audio calls these helpers of emscripten's library (a file: a $ would not survive ninja).
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/WebLibraryFuncs.json"
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/tarvix-pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
set_property(TARGET tarvix APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/tarvix-pre.js)

# The saved game's numbers in this build's C++ library, run under node against the desktop's table.
add_executable(tarvix_float_text_check ${CMAKE_SOURCE_DIR}/tests/web/FloatTextCheck.cpp)
target_include_directories(tarvix_float_text_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(tarvix_float_text_check PRIVATE ${TARVIX_WARNINGS})
target_link_libraries(tarvix_float_text_check PRIVATE tarvix_common)
# One file: node 20 would fetch() a separate .wasm by its path and fail.
target_link_options(tarvix_float_text_check PRIVATE "SHELL:-s ENVIRONMENT=node" "SHELL:-s SINGLE_FILE=1")

# The optimising link runs emscripten's acorn tools under node; Debian keeps node's modules outside node's
# own search path.
if(EXISTS /usr/share/nodejs/acorn)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
endif()
