# The program's icon at the fixed sizes of the hicolor theme, rendered from desktop/skribel.svg by
# rsvg-convert (librsvg2-bin) at build time, so that the menu's icons and the window's icon are the
# one picture. skribel_program_icons(target) renders them, compiles them into target's resources as
# :/icons/<size>.png and leaves their paths in the global property SKRIBEL_ICON_PNGS, which the
# install rules in desktop/ read.

set(SKRIBEL_ICON_SIZES 16 24 32 48 64 128 256)

function(skribel_program_icons target)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(svg ${PROJECT_SOURCE_DIR}/desktop/skribel.svg)
  set(folder ${PROJECT_BINARY_DIR}/icons)
  set(pngs)
  foreach(size IN LISTS SKRIBEL_ICON_SIZES)
    set(png ${folder}/${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering the ${size}x${size} icon"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  qt_add_resources(${target} program_icons PREFIX /icons BASE ${folder} FILES ${pngs})
  set_property(GLOBAL PROPERTY SKRIBEL_ICON_PNGS ${pngs})
endfunction()
