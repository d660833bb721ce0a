# The unit tests that need no process of their own, built to wasm and run under node (ctest
# label "node"). Tests that start the game's binary, open a window or GL, or use the SQLite
# store stay native.
set(GTEST_SOURCE /usr/src/googletest)
add_library(web_gtest STATIC
    ${GTEST_SOURCE}/googletest/src/gtest-all.cc ${GTEST_SOURCE}/googlemock/src/gmock-all.cc
    ${GTEST_SOURCE}/googletest/src/gtest_main.cc)
target_include_directories(web_gtest SYSTEM PUBLIC
    ${GTEST_SOURCE}/googletest/include ${GTEST_SOURCE}/googlemock/include
    PRIVATE ${GTEST_SOURCE}/googletest ${GTEST_SOURCE}/googlemock)
target_compile_options(web_gtest PRIVATE -w -O1)

file(GLOB_RECURSE ALL_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
set(WEB_TEST_SOURCES)
foreach(source ${ALL_TEST_SOURCES})
    file(READ ${source} text)
    # Left native: tests that start the game or a script, open a window or offscreen GL, use
    # SQLite, the authoring commands or the system fonts.
    if(NOT text MATCHES "SCOOPTOSS_BINARY|SCOOPTOSS_SOURCE_DIR|SCOOPTOSS_FONT|popen|SdlWindow|OffscreenContext|SqlitePrefs|openSqlite|sqlite3|AuthorCommand")
        list(APPEND WEB_TEST_SOURCES ${source})
    endif()
endforeach()
add_executable(scooptoss_node_tests ${WEB_TEST_SOURCES})
target_include_directories(scooptoss_node_tests PRIVATE tests)
# Test code is checked, not timed: unoptimised, and linked without the whole-program optimiser
# (twenty seconds alone), it keeps the build short; the game it drives is the page's own.
target_compile_options(scooptoss_node_tests PRIVATE -O0)
target_link_options(scooptoss_node_tests PRIVATE -O1)
target_link_libraries(scooptoss_node_tests PRIVATE game web_gtest)
# The real files (the levels, a temporary folder) through node.
target_compile_definitions(scooptoss_node_tests PRIVATE
    SCOOPTOSS_ASSETS="${CMAKE_SOURCE_DIR}/assets" SCOOPTOSS_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
target_link_options(scooptoss_node_tests PRIVATE ${WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576 --pre-js ${CMAKE_SOURCE_DIR}/tests/web/node-env.js)
set_property(TARGET scooptoss_node_tests APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/web/node-env.js)
enable_testing()
# In four parts (gtest's shards), two at a time on two cores: the parts even out their lengths.
foreach(shard 0 1 2 3)
    add_test(NAME node_unit_tests_${shard}
        COMMAND node --no-experimental-fetch $<TARGET_FILE:scooptoss_node_tests>)
    set_tests_properties(node_unit_tests_${shard} PROPERTIES LABELS node ENVIRONMENT
        "TEST_TMPDIR=${CMAKE_BINARY_DIR}/tmp/;GTEST_TOTAL_SHARDS=4;GTEST_SHARD_INDEX=${shard};GTEST_COLOR=no")
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tmp)
