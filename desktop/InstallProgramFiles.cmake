# Runs at install time: puts the program's two files beside it, koord.txt (the sample list) and
# settings.ini (the settings of a first run), only where they are missing, so that installing again
# over a folder in use keeps the user's list and settings. Expects SKRIBEL_PROGRAM_FILES, a list of
# "source|name" entries.
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/skribel")
foreach(entry IN LISTS SKRIBEL_PROGRAM_FILES)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 source)
  list(GET parts 1 name)
  if(EXISTS "${folder}/${name}")
    message(STATUS "Kept: ${folder}/${name}")
  else()
    message(STATUS "Installing: ${folder}/${name}")
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${source}" "${folder}/${name}")
    # Writable by its owner whatever the source tree's bits: a read-only settings.ini is never written.
    file(CHMOD "${folder}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
