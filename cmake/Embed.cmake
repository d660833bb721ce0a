# cmake -DSOURCE=FILE -DOUT=FILE.cpp -DNAME=kName -P Embed.cmake: FILE's bytes as a C++ array.
file(READ "${SOURCE}" hex HEX)
get_filename_component(source_name "${SOURCE}" NAME)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
    bytes "${bytes}")
file(WRITE "${OUT}.part" "// Compiled in by the build from ${source_name}. Do not edit.\n"
    "#include <cstddef>\n"
    "extern const unsigned char ${NAME}[];\n"
    "extern const std::size_t ${NAME}Size;\n"
    "const unsigned char ${NAME}[] = {\n${bytes}};\n"
    "const std::size_t ${NAME}Size = sizeof ${NAME};\n")
file(RENAME "${OUT}.part" "${OUT}")
