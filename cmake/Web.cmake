# The web build (emscripten, WebAssembly + WebGL2): the same engine and game with the page's
# front end and the browser's services in place of SDL, SQLite and the command line.
# scripts/web configures it with the `web` preset and the sources of Bullet and fmt set.

set(SCOOPTOSS_BULLET_SOURCE "" CACHE PATH "Bullet's unpacked source (scripts/web fetches it)")
set(SCOOPTOSS_FMT_SOURCE "" CACHE PATH "fmt's unpacked source, of the installed headers' version")
set(SCOOPTOSS_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page's files go")
if(NOT EXISTS "${SCOOPTOSS_BULLET_SOURCE}/src/btLinearMathAll.cpp")
    message(FATAL_ERROR "SCOOPTOSS_BULLET_SOURCE must name Bullet's source (run scripts/web)")
endif()
if(NOT EXISTS "${SCOOPTOSS_FMT_SOURCE}/src/format.cc")
    message(FATAL_ERROR "SCOOPTOSS_FMT_SOURCE must name fmt's source (run scripts/web)")
endif()
# The UI's font and icons, baked by the native tool (scripts/web runs it first).
set(SCOOPTOSS_UI_ART "" CACHE FILEPATH "The baked UiArtData.cpp of a native build")
if(NOT EXISTS "${SCOOPTOSS_UI_ART}")
    message(FATAL_ERROR "SCOOPTOSS_UI_ART must name a baked UiArtData.cpp (run scripts/web)")
endif()

# Debian's header-only libraries, each by its own folder: the system include folder itself
# would bring native headers into the wasm build.
set(WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
foreach(dir CLI fmt glm nlohmann stb)
    if(NOT EXISTS "${WEB_INCLUDE}/${dir}")
        file(MAKE_DIRECTORY "${WEB_INCLUDE}")
        file(CREATE_LINK "/usr/include/${dir}" "${WEB_INCLUDE}/${dir}" SYMBOLIC)
    endif()
endforeach()

# clang 14 takes a routine that starts itself anew for endless recursion.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    -Wno-deprecated-experimental-coroutine -Wno-infinite-recursion)
if(SCOOPTOSS_WERROR OR DEFINED ENV{CI})
    add_compile_options(-Werror)
endif()
# Exceptions work as natively (the command-line parser and the JSON reader throw). Link-time
# optimisation inlines the engine's small accessors across files, as natively within the shared
# headers: the seeded autoplay runs a tenth faster under node.
add_compile_options(-fwasm-exceptions -flto)
add_link_options(-fwasm-exceptions -flto)

# Bullet at -O2 (at -Os the physics runs four times slower), from its unity sources.
add_library(bullet STATIC
    ${SCOOPTOSS_BULLET_SOURCE}/src/btLinearMathAll.cpp
    ${SCOOPTOSS_BULLET_SOURCE}/src/btBulletCollisionAll.cpp
    ${SCOOPTOSS_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp)
target_include_directories(bullet SYSTEM PUBLIC ${SCOOPTOSS_BULLET_SOURCE}/src)
target_compile_options(bullet PRIVATE -O2 -w)

# fmt's compiled part once, against the installed headers the game sees: header-only, every
# source that formats would compile all of it again.
add_library(fmt STATIC ${SCOOPTOSS_FMT_SOURCE}/src/format.cc)
target_include_directories(fmt SYSTEM PUBLIC ${WEB_INCLUDE})
target_compile_options(fmt PRIVATE -w -Oz)
# The game formats no number by locale: fmt without the locale machinery.
target_compile_definitions(fmt PRIVATE "FMT_STATIC_THOUSANDS_SEPARATOR=','")

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "src/platform/[a-z]+/(sdl|sqlite)/")
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "src/platform/haptics/RumbleVibrator.cpp")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC src)
target_include_directories(engine SYSTEM PUBLIC ${WEB_INCLUDE})
target_compile_definitions(engine PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(engine PUBLIC bullet fmt)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
    src/core/*.cpp src/run/*.cpp src/ball/*.cpp src/track/*.cpp src/economy/*.cpp src/ui/*.cpp
    src/persistence/*.cpp src/audio/*.cpp src/pools/*.cpp src/hints/*.cpp src/devtools/*.cpp
    src/content/*.cpp src/app/*.cpp)
# The desktop's front ends and the authoring commands (they draw offscreen) stay native; the
# node front end is the command line's own.
list(FILTER GAME_SOURCES EXCLUDE REGEX "src/app/(DesktopApp|AuthorCommand)\\.cpp$|src/app/node/")
add_library(game STATIC ${GAME_SOURCES} ${SCOOPTOSS_UI_ART})
# Set-up, level building, menus and saving run once a level or on a tap, not every
# step: built for size, they make the page smaller while the step (physics, ball, run, tracks,
# pools, drawing) keeps its speed.
set(COLD_SOURCES ${GAME_SOURCES})
list(FILTER COLD_SOURCES INCLUDE REGEX "src/(core|economy|ui|persistence|audio|content|app)/")
set_property(SOURCE ${COLD_SOURCES} APPEND PROPERTY COMPILE_OPTIONS -Oz)
# The baked art is one long string literal, which clang (unlike GCC) warns about.
set_source_files_properties(${SCOOPTOSS_UI_ART} PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)
target_link_libraries(game PUBLIC engine)
target_compile_definitions(game PRIVATE SCOOPTOSS_INSTALLED_DATA="../share/scooptoss")
if(SCOOPTOSS_DEVTOOLS)
    target_compile_definitions(game PUBLIC SCOOPTOSS_DEVTOOLS=1)
endif()

set(WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
    -sINITIAL_MEMORY=64MB)

add_executable(scooptoss src/main_web.cpp)
target_link_libraries(scooptoss PRIVATE game)
target_compile_definitions(scooptoss PRIVATE SCOOPTOSS_ASSETS="/assets")
target_link_options(scooptoss PRIVATE ${WEB_LINK} -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/levels@/assets/levels")
set_target_properties(scooptoss PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${SCOOPTOSS_WEB_OUT})
# The page itself, beside what it loads, with its icons (the desktop's, drawn the same way),
# manifest and service worker.
include(cmake/Icons.cmake)
find_program(PYTHON3 python3 REQUIRED)
set(WEB_ICONS ${CMAKE_BINARY_DIR}/icons)
scooptoss_icons(web_icons ${WEB_ICONS} 192 512)
add_custom_command(OUTPUT ${SCOOPTOSS_WEB_OUT}/index.html
    COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_SOURCE_DIR}/web/index.html -DOUT=${SCOOPTOSS_WEB_OUT}
            -DSVG=${SCOOPTOSS_ICON_SVG} -DICONS=${WEB_ICONS} -DRSVG=${RSVG_CONVERT}
            -DPYTHON=${PYTHON3} -DPALETTE=${CMAKE_SOURCE_DIR}/tools/palette_png.py
            -P ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
    DEPENDS scooptoss ${web_icons_FILES} ${CMAKE_SOURCE_DIR}/web/index.html
            ${SCOOPTOSS_ICON_SVG} ${CMAKE_SOURCE_DIR}/web/sw.js
            ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
            ${CMAKE_SOURCE_DIR}/tools/palette_png.py)
add_custom_target(web_page ALL DEPENDS ${SCOOPTOSS_WEB_OUT}/index.html)

if(SCOOPTOSS_TESTS)
    include(cmake/WebTests.cmake)
endif()

# The command line under node, headless: the same seeded runs as natively, for comparing
# (scripts/web bench builds it; the tests do not run it).
add_executable(scooptoss_node EXCLUDE_FROM_ALL src/main.cpp src/app/node/NodeApp.cpp)
target_link_libraries(scooptoss_node PRIVATE game)
target_compile_definitions(scooptoss_node PRIVATE SCOOPTOSS_VERSION="${PROJECT_VERSION}")
target_link_options(scooptoss_node PRIVATE ${WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1)
