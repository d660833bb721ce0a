# The game's folders stand in layers: a file includes headers of its own folder and of the
# folders below it, never above. Run as a test:
#   cmake -DSOURCE_DIR=<the repo's src folder> -P cmake/CheckLayers.cmake
# Prints each upward include (file, line, what it includes) and fails when there is one.
# Lowest first; main.cpp and main_web.cpp stand above them all.
set(LAYERS platform core persistence audio pools ball track ui economy run hints content
    devtools app)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers: set SOURCE_DIR to the src folder")
endif()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(upward 0)
foreach(file ${files})
    string(REGEX MATCH "^[^/]+" folder "${file}")
    list(FIND LAYERS "${folder}" rank)
    if(rank EQUAL -1)
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
        string(REGEX MATCH "\"([^/\"]+)/[^\"]*\"" included "${line}")
        list(FIND LAYERS "${CMAKE_MATCH_1}" target)
        if(target GREATER rank)
            message(STATUS "${file}: includes ${included}, a layer above ${folder}/")
            math(EXPR upward "${upward} + 1")
        endif()
    endforeach()
endforeach()
if(upward GREATER 0)
    message(FATAL_ERROR "${upward} upward include(s); the layers are in cmake/CheckLayers.cmake")
endif()
list(LENGTH files count)
message(STATUS "${count} files, no upward include")
