# Runs at install time: puts a first run's two files, koord.txt (the sample list) and settings.ini
# (the settings of a first run), into a folder, only where they are missing, so that installing
# again keeps what is there: a portable folder's list and settings in use, a school's own defaults.
# Expects SKRIBEL_FIRST_RUN_FILES, a list of "source|name" entries, and SKRIBEL_FIRST_RUN_FOLDER,
# absolute, without DESTDIR.
set(folder "$ENV{DESTDIR}${SKRIBEL_FIRST_RUN_FOLDER}")
foreach(entry IN LISTS SKRIBEL_FIRST_RUN_FILES)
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
