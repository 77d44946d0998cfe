# Runs every skribel-render command of README.md and docs/classroom.md as written, from a copy of the
# repository's layout (its samples/ and desktop/ folders and the built renderer at build/render/), so
# that the files the commands name must exist and the pictures they write land in the scratch folder.
#   cmake -DRENDER=path/to/skribel-render -DSOURCE_DIR=... -DSCRATCH=folder -P ReadmeRenderCommandsTest.cmake

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/build/render")
file(CREATE_LINK "${SOURCE_DIR}/samples" "${SCRATCH}/samples" SYMBOLIC)
file(CREATE_LINK "${SOURCE_DIR}/desktop" "${SCRATCH}/desktop" SYMBOLIC)
file(CREATE_LINK "${RENDER}" "${SCRATCH}/build/render/skribel-render" SYMBOLIC)

set(commands)
foreach(page README.md docs/classroom.md)
  file(STRINGS "${SOURCE_DIR}/${page}" page_commands ENCODING UTF-8 REGEX "^build/render/skribel-render ")
  list(LENGTH page_commands count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${page} shows no skribel-render command")
  endif()
  list(APPEND commands ${page_commands})
endforeach()
foreach(command IN LISTS commands)
  execute_process(COMMAND sh -c "${command}" WORKING_DIRECTORY "${SCRATCH}"
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  # A check exits 1 when a list disagrees with the answer, as the README's example shows.
  set(expected 0)
  if(command MATCHES " --check " AND result EQUAL 1)
    set(expected 1)
  endif()
  if(NOT result EQUAL expected OR NOT errors STREQUAL "")
    message(FATAL_ERROR "A command of the README or docs/classroom.md failed as written (${result}): ${command}\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
