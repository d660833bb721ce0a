# The game's icon as PNGs, drawn from dist/scooptoss.svg at build time by rsvg-convert
# (librsvg2-bin). scooptoss_icons(TARGET OUT_DIR SIZE...) writes OUT_DIR/<N>x<N>/apps/
# scooptoss.png for each size, in the icon theme's layout, and builds them with TARGET.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(SCOOPTOSS_ICON_SVG "${CMAKE_CURRENT_LIST_DIR}/../dist/scooptoss.svg")

function(scooptoss_icons target out_dir)
    set(files "")
    foreach(size IN LISTS ARGN)
        set(png "${out_dir}/${size}x${size}/apps/scooptoss.png")
        add_custom_command(OUTPUT "${png}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}/${size}x${size}/apps"
            COMMAND "${RSVG_CONVERT}" --width ${size} --height ${size} --format png
                --output "${png}" "${SCOOPTOSS_ICON_SVG}"
            DEPENDS "${SCOOPTOSS_ICON_SVG}" VERBATIM
            COMMENT "Drawing the ${size}x${size} icon")
        list(APPEND files "${png}")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${files})
endfunction()

# `source`'s bytes as a C++ array `name` (with `name`Size) in `out`, for data compiled in.
function(scooptoss_embed out source name)
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUT=${out} -DNAME=${name}
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Embed.cmake"
        DEPENDS "${source}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Embed.cmake" VERBATIM
        COMMENT "Compiling in ${name}")
endfunction()
