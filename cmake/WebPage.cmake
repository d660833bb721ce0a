# Writes the page beside the files it loads: the page with their sizes for its loading bar and
# the build's name, its PNG icons made from the SVG, the app manifest, and the service worker
# that keeps this build's files under the build's own name.
# cmake -DPAGE=<index.html> -DOUT=<folder> -DRSVG=<rsvg-convert> -P WebPage.cmake
get_filename_component(folder ${PAGE} DIRECTORY)
file(SIZE ${OUT}/scooptoss.wasm WASM_BYTES)
file(SIZE ${OUT}/scooptoss.data DATA_BYTES)
file(COPY ${folder}/icon.svg ${folder}/manifest.webmanifest DESTINATION ${OUT})

# The maskable icon and the home-screen one fill the whole square (a launcher or iOS cuts its
# own shape): the picture shrunk into the safe middle on the icon's sky colour.
file(READ ${folder}/icon.svg svg)
string(REGEX REPLACE "<svg[^>]*>|</svg>" "" inner "${svg}")
file(WRITE ${OUT}/icon-full.svg
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">"
    "<rect width=\"64\" height=\"64\" fill=\"#7fd3f7\"/>"
    "<g transform=\"translate(9.6 9.6) scale(0.7)\">${inner}</g></svg>\n")
foreach(icon "icon.svg;192;icon-192.png" "icon.svg;512;icon-512.png"
             "icon-full.svg;512;icon-maskable-512.png" "icon-full.svg;180;apple-touch-icon.png")
    list(GET icon 0 source)
    list(GET icon 1 side)
    list(GET icon 2 png)
    set(from ${OUT}/${source})
    if(source STREQUAL "icon.svg")
        set(from ${folder}/icon.svg)
    endif()
    execute_process(COMMAND ${RSVG} -w ${side} -h ${side} -o ${OUT}/${png} ${from}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "rsvg-convert could not make ${png} from ${source}")
    endif()
endforeach()
file(REMOVE ${OUT}/icon-full.svg)

# The build's name: the digest of everything it serves, so a new build is a new cache.
set(FILES index.html scooptoss.js scooptoss.wasm scooptoss.data manifest.webmanifest icon.svg
    icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
set(digests "")
foreach(f ${PAGE} ${OUT}/scooptoss.js ${OUT}/scooptoss.wasm ${OUT}/scooptoss.data
          ${folder}/sw.js ${folder}/manifest.webmanifest ${folder}/icon.svg)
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
