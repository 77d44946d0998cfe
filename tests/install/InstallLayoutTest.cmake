# Installs the build into a fresh prefix and checks the layout that the desktop and the program expect.
#   cmake -DBUILD_DIR=... -DSCRATCH=... -DWITH_APP=ON|OFF -DSOURCE_DIR=... -DAPP_ID=... -P InstallLayoutTest.cmake
# The prefix has a blank in its name, as a user's folder may have.

set(prefix "${SCRATCH}/prefix with blank")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

# One quoted message, kept whole with its semicolons.
function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

function(install_into)
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    fail("cmake --install failed (${result}):\n${output}")
  endif()
  set(install_output "${output}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS "${prefix}/${path}" OR IS_DIRECTORY "${prefix}/${path}")
    fail("missing after the install: ${path}")
  endif()
endfunction()

function(expect_absent path)
  if(EXISTS "${prefix}/${path}")
    fail("installed without the window: ${path}")
  endif()
endfunction()

function(expect_same_bytes installed source)
  file(READ "${prefix}/${installed}" have HEX)
  file(READ "${source}" want HEX)
  if(NOT have STREQUAL want)
    fail("${installed} differs from ${source}")
  endif()
endfunction()

install_into()

# The batch renderer, with or without the window; it runs from its installed place.
execute_process(COMMAND test -x "${prefix}/bin/skribel-render" RESULT_VARIABLE notExecutable)
if(notExecutable)
  fail("bin/skribel-render is missing or not executable")
endif()
execute_process(COMMAND "${prefix}/bin/skribel-render" --size=40x30 "${SOURCE_DIR}/samples/boat.txt" "${SCRATCH}/boat.png"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS "${SCRATCH}/boat.png")
  fail("the installed skribel-render did not draw the sample (${result}): ${errors}")
endif()

# The renderer's manual page and completion, the samples and the guide, with or without the window.
expect_file(share/man/man1/skribel-render.1)
expect_file(share/bash-completion/completions/skribel-render)
foreach(sample boat.txt yolochka.txt babochka.txt fish.png pupils/ivanov.txt)
  expect_same_bytes(share/skribel/samples/${sample} "${SOURCE_DIR}/samples/${sample}")
endforeach()
expect_same_bytes(share/doc/skribel/guide.md "${SOURCE_DIR}/docs/ru/guide.md")

if(NOT WITH_APP)
  foreach(path bin/skribel lib/skribel etc/skribel share/applications/${APP_ID}.desktop share/icons/hicolor/scalable/apps/skribel.svg
          share/man/man1/skribel.1 share/metainfo/${APP_ID}.metainfo.xml share/icons/hicolor/48x48/apps/skribel.png)
    expect_absent("${path}")
  endforeach()
  return()
endif()

# The portable program folder: the program and its two files beside it, writable by their owner.
execute_process(COMMAND test -x "${prefix}/lib/skribel/skribel" RESULT_VARIABLE notExecutable)
if(notExecutable)
  fail("lib/skribel/skribel is missing or not executable")
endif()
expect_same_bytes(lib/skribel/koord.txt "${SOURCE_DIR}/samples/boat.txt")
expect_same_bytes(lib/skribel/settings.ini "${SOURCE_DIR}/desktop/settings.ini")
# The same first run's files where a school may put its own, in the prefix's etc/ (not under /usr).
expect_same_bytes(etc/skribel/koord.txt "${SOURCE_DIR}/samples/boat.txt")
expect_same_bytes(etc/skribel/settings.ini "${SOURCE_DIR}/desktop/settings.ini")
file(SIZE "${prefix}/lib/skribel/settings.ini" settingsSize)
if(NOT settingsSize EQUAL 97)
  fail("settings.ini holds ${settingsSize} bytes, not the 97 of a first run")
endif()
foreach(name koord.txt settings.ini)
  execute_process(COMMAND test -w "${prefix}/lib/skribel/${name}" RESULT_VARIABLE notWritable)
  if(notWritable)
    fail("lib/skribel/${name} is not writable")
  endif()
endforeach()

# The menu entry names the launcher by its absolute path, quoted for the blank.
expect_file(share/applications/${APP_ID}.desktop)
file(READ "${prefix}/share/applications/${APP_ID}.desktop" entry)
if(NOT entry MATCHES "^\\[Desktop Entry\\]\n")
  fail("${APP_ID}.desktop does not begin with its group:\n${entry}")
endif()
foreach(line
    "Type=Application" "Name=Skribel" "Name[ru]=Скрибель"
    "Comment=Draw figures from typed coordinates on a squared plane"
    "Exec=\"${prefix}/bin/skribel\" %f" "Icon=skribel" "Terminal=false")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    fail("${APP_ID}.desktop lacks the line: ${line}\n${entry}")
  endif()
endforeach()
# Apart: a semicolon in a loop's item would split it.
string(FIND "${entry}" "\nCategories=Education;Math;\n" at)
if(at EQUAL -1)
  fail("${APP_ID}.desktop lacks the line Categories=Education;Math;\n${entry}")
endif()
# The validator always runs (scripts/setup.sh installs it) and has nothing to say: no error, no hint.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT DESKTOP_FILE_VALIDATE)
  fail("desktop-file-validate is missing: scripts/setup.sh installs it (desktop-file-utils)")
endif()
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${prefix}/share/applications/${APP_ID}.desktop"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
  fail("desktop-file-validate finds fault with ${APP_ID}.desktop (${result}): ${output}")
endif()

expect_same_bytes(share/icons/hicolor/scalable/apps/skribel.svg "${SOURCE_DIR}/desktop/skribel.svg")
foreach(size 16 24 32 48 64 128 256)
  expect_file(share/icons/hicolor/${size}x${size}/apps/skribel.png)
endforeach()
expect_file(share/man/man1/skribel.1)
expect_file(share/metainfo/${APP_ID}.metainfo.xml)

# The launcher starts the program in its folder with the arguments as given, also through a link. The
# installed program is replaced by a stand-in that tells where it runs.
file(WRITE "${prefix}/lib/skribel/skribel" "#!/bin/sh\npwd\nprintf '<%s>' \"$@\"\n")
file(CHMOD "${prefix}/lib/skribel/skribel" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(CREATE_LINK "${prefix}/bin/skribel" "${SCRATCH}/linked skribel" SYMBOLIC)
execute_process(COMMAND "${SCRATCH}/linked skribel" "one arg" two
                WORKING_DIRECTORY "${SCRATCH}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REAL_PATH "${prefix}/lib/skribel" folder)
if(NOT result EQUAL 0 OR NOT output STREQUAL "${folder}\n<one arg><two>")
  fail("the launcher ran the program as (${result}) '${output}' ${errors}")
endif()

# Installing again keeps the user's list and settings, and the school's.
foreach(folder lib/skribel etc/skribel)
  file(WRITE "${prefix}/${folder}/koord.txt" "1;1\r\n2;2\r\n")
  file(WRITE "${prefix}/${folder}/settings.ini" "[Form1]\r\nleP1_Text=5\r\n")
endforeach()
install_into()
# Compared as bytes: file(READ) as text drops carriage returns.
foreach(folder lib/skribel etc/skribel)
  foreach(entry "koord.txt|1;1\r\n2;2\r\n" "settings.ini|[Form1]\r\nleP1_Text=5\r\n")
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} name)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${entry}" ${from} -1 written)
    string(HEX "${written}" want)
    file(READ "${prefix}/${folder}/${name}" have HEX)
    if(NOT have STREQUAL want)
      fail("installing again replaced ${folder}/${name}:\n${install_output}")
    endif()
  endforeach()
endforeach()
