# Writes the page beside the files it loads, with their sizes for its loading bar.
# cmake -DPAGE=<index.html> -DOUT=<folder> -P WebPage.cmake
file(SIZE ${OUT}/scooptoss.wasm WASM_BYTES)
file(SIZE ${OUT}/scooptoss.data DATA_BYTES)
configure_file(${PAGE} ${OUT}/index.html @ONLY)
get_filename_component(folder ${PAGE} DIRECTORY)
file(COPY ${folder}/icon.svg DESTINATION ${OUT})
