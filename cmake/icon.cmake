# The program's icon: drawn once, data/kelvane.svg, and rendered by this
# one rule at whatever size a front end wants.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(KELVANE_ICON_SVG ${PROJECT_SOURCE_DIR}/data/kelvane.svg)

# kelvane_icon(PNG SIZE [PAGE SIDE MARGIN BACKGROUND]): the icon as a PNG of
# SIZE pixels; with PAGE, drawn at SIZE in the middle of a square of SIDE
# pixels at MARGIN from its edges, on BACKGROUND.
function(kelvane_icon png size)
  set(placement)
  if(ARGC GREATER 2)
    if(NOT ARGC EQUAL 6 OR NOT ARGV2 STREQUAL PAGE)
      message(FATAL_ERROR "kelvane_icon(PNG SIZE [PAGE SIDE MARGIN BACKGROUND])")
    endif()
    set(placement --page-width ${ARGV3} --page-height ${ARGV3} --left ${ARGV4} --top ${ARGV4} -b ${ARGV5})
  endif()
  get_filename_component(folder ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${placement} -o ${png} ${KELVANE_ICON_SVG}
    DEPENDS ${KELVANE_ICON_SVG}
    VERBATIM)
endfunction()
