# Writes the page beside the files it loads: the page with their sizes for its loading bar and
# the build's name, the game's icon (the SVG, the PNGs drawn from it and a full-bleed maskable
# one, rewritten as palette PNGs), the app manifest, and the service worker that keeps this
# build's files under the build's own name.
# cmake -DPAGE=<index.html> -DOUT=<folder> -DSVG=<icon.svg> -DICONS=<drawn PNGs> -DRSVG=<rsvg-convert>
#       -DPYTHON=<python3> -DPALETTE=<tools/palette_png.py> -P WebPage.cmake
get_filename_component(folder ${PAGE} DIRECTORY)
file(SIZE ${OUT}/scooptoss.wasm WASM_BYTES)
file(SIZE ${OUT}/scooptoss.data DATA_BYTES)
file(COPY ${folder}/manifest.webmanifest DESTINATION ${OUT})
configure_file(${SVG} ${OUT}/icon.svg COPYONLY)
foreach(side 192 512)
    configure_file(${ICONS}/${side}x${side}/apps/scooptoss.png ${OUT}/icon-${side}.png COPYONLY)
endforeach()

# The maskable icon and the home-screen one fill the whole square (a launcher or iOS cuts its
# own shape): the picture shrunk into the safe middle on its own sky colour.
file(READ ${SVG} svg)
string(REGEX MATCH "viewBox=\"[^\"]*\"" box "${svg}")
string(REGEX REPLACE "<svg[^>]*>|</svg>" "" inner "${svg}")
file(WRITE ${OUT}/icon-full.svg
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
    "<rect width=\"100\" height=\"100\" fill=\"#8fd3ff\"/>"
    "<svg x=\"15\" y=\"15\" width=\"70\" height=\"70\" ${box}>${inner}</svg></svg>\n")
foreach(icon "512;icon-maskable-512.png" "180;apple-touch-icon.png")
    list(GET icon 0 side)
    list(GET icon 1 png)
    execute_process(COMMAND ${RSVG} -w ${side} -h ${side} -o ${OUT}/${png} ${OUT}/icon-full.svg
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "rsvg-convert could not draw ${png}")
    endif()
endforeach()
file(REMOVE ${OUT}/icon-full.svg)
set(PNGS icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM PNGS PREPEND ${OUT}/ OUTPUT_VARIABLE png_paths)
execute_process(COMMAND ${PYTHON} ${PALETTE} ${png_paths} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "palette_png.py could not rewrite the icons")
endif()

# The build's name: the digest of everything it serves, so a new build is a new cache.
set(FILES index.html scooptoss.js scooptoss.wasm scooptoss.data manifest.webmanifest icon.svg
    ${PNGS})
set(digests "")
foreach(f ${PAGE} ${OUT}/scooptoss.js ${OUT}/scooptoss.wasm ${OUT}/scooptoss.data
          ${folder}/sw.js ${folder}/manifest.webmanifest ${SVG})
    file(MD5 ${f} digest)
    string(APPEND digests ${digest})
endforeach()
string(MD5 BUILD "${digests}")
string(SUBSTRING ${BUILD} 0 12 BUILD)
list(TRANSFORM FILES PREPEND "\"" OUTPUT_VARIABLE quoted)
list(TRANSFORM quoted APPEND "\"")
list(JOIN quoted ", " FILE_LIST)
configure_file(${PAGE} ${OUT}/index.html @ONLY)
configure_file(${folder}/sw.js ${OUT}/sw.js @ONLY)
