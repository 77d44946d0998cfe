# Runs the built skribel-render as a user would and checks its exit codes, its lines on standard error
# and the decimal separator it takes from the locale.
#   cmake -DRENDER=path/to/skribel-render -DVERSION=x.y -DSCRATCH=folder -DSOURCE_DIR=... -P RenderCommandTest.cmake

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

# Runs the renderer with the environment changes first (NAME=VALUE or --unset=NAME), then "--", then
# the arguments; checks the exit code and standard error exactly.
function(expect_run code errors)
  cmake_parse_arguments(PARSE_ARGV 2 run "" "" "ENV;ARGS")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=LC_ALL --unset=LC_NUMERIC --unset=LANG ${run_ENV}
                          "${RENDER}" ${run_ARGS}
                  WORKING_DIRECTORY "${SCRATCH}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE stderr)
  if(NOT result STREQUAL code OR NOT stderr STREQUAL errors)
    fail("skribel-render ${run_ARGS} (${run_ENV}) gave ${result} and\n'${stderr}'\ninstead of ${code} and\n'${errors}'")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

function(expect_png path)
  if(NOT EXISTS "${SCRATCH}/${path}")
    fail("no picture ${path}")
  endif()
  file(READ "${SCRATCH}/${path}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    fail("${path} is no PNG: ${signature}")
  endif()
  file(REMOVE "${SCRATCH}/${path}")
endfunction()

file(WRITE "${SCRATCH}/comma.txt" "1;1\r\n3,5;2\r\n")
file(WRITE "${SCRATCH}/failing.txt" "1;1\r\n3;2\r\n1,5x;2\r\n4;4\r\n")
file(WRITE "${SCRATCH}/settings.ini" "[Form1]\r\nleP1_Text=7a\r\n")

# --help explains, on standard output.
expect_run(0 "" ARGS --help)
if(NOT run_output MATCHES "^Usage: skribel-render \\[--settings FILE\\] \\[--size WxH\\] \\[--decimal-separator C\\] LIST OUTPUT.png\n")
  fail("--help printed: ${run_output}")
endif()

# A bad command line: one line, code 2, nothing written.
expect_run(2 "skribel-render: unknown option '--bogus' (see skribel-render --help)\n" ARGS --bogus comma.txt out.png)
expect_run(2 "skribel-render: invalid size '0x1': expected WIDTHxHEIGHT, each from 1 to 10000 (see skribel-render --help)\n"
           ARGS --size=0x1 comma.txt out.png)
expect_run(2 "skribel-render: expected an output file after 'comma.txt' (see skribel-render --help)\n" ARGS comma.txt)
if(EXISTS "${SCRATCH}/out.png")
  fail("a refused command line wrote a picture")
endif()

# --version: the name and the project's version, on standard output.
expect_run(0 "" ARGS --version)
if(NOT run_output STREQUAL "skribel-render ${VERSION}\n")
  fail("--version printed: '${run_output}'")
endif()

# Failures: the program's name, where the failure arose, the window's message with its full stop;
# code 1, the picture up to the failing line written.
expect_run(1 "skribel-render: failing.txt:3: '1,5x' is not a valid floating point value.\n"
           ARGS --decimal-separator=, failing.txt out.png)
expect_png(out.png)
expect_run(1 "skribel-render: settings.ini: ''7a'' is not a valid integer value.\n" ARGS --settings settings.ini comma.txt out.png)
expect_png(out.png)
expect_run(1 "skribel-render: Cannot open file \"${SCRATCH}/missing.txt\". No such file or directory.\n" ARGS missing.txt out.png)
if(EXISTS "${SCRATCH}/out.png")
  fail("a list that cannot be read gave a picture")
endif()
# A picture to trace that is none: code 1, nothing written. The sample picture's list goes to the
# standard output.
expect_run(1 "skribel-render: Cannot read picture \"${SCRATCH}/comma.txt\". It is no image that can be read: an unknown format, damaged, or a kind that Qt reads whole and larger than its 128 MB for an image.\n"
           ARGS --trace comma.txt out.txt)
if(EXISTS "${SCRATCH}/out.txt")
  fail("a picture that cannot be read gave a list")
endif()
expect_run(0 "" ARGS --trace --width 10 "${SOURCE_DIR}/samples/fish.png" -)
# (The output reaches CMake with its line breaks as LF alone.)
string(REGEX REPLACE "\r?\n" "|" lines "${run_output}")
if(NOT lines MATCHES "^([-0-9]+;[-0-9]+[|])+([|]([-0-9]+;[-0-9]+[|])+)*$")
  fail("--trace wrote to the standard output: '${run_output}'")
endif()
# A list longer than the capacity can allow is refused by its size, unread: a 64 GiB file (a hole),
# and an endless standard input, which is read no further than that size.
execute_process(COMMAND truncate -s 64G "${SCRATCH}/huge.txt" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  fail("could not make huge.txt")
endif()
expect_run(1 "skribel-render: Text exceeds memo capacity.\n" ARGS huge.txt out.png)
file(REMOVE "${SCRATCH}/huge.txt")
execute_process(COMMAND yes "1;1" COMMAND "${RENDER}" - out.png
                WORKING_DIRECTORY "${SCRATCH}" ERROR_VARIABLE stderr RESULTS_VARIABLE results)
list(GET results 1 result)
if(NOT result EQUAL 1 OR NOT stderr STREQUAL "skribel-render: Text exceeds memo capacity.\n")
  fail("an endless standard input gave ${result} '${stderr}'")
endif()
if(EXISTS "${SCRATCH}/out.png")
  fail("a list beyond the capacity gave a picture")
endif()
# A settings file that is not there is no silent default.
expect_run(1 "skribel-render: none.ini: Cannot open file \"${SCRATCH}/none.ini\". No such file or directory.\n"
           ARGS --settings none.ini --decimal-separator=, comma.txt out.png)
expect_png(out.png)

# "-": the list from standard input, the picture to standard output; the same PNG as through files.
execute_process(COMMAND "${RENDER}" --decimal-separator=, comma.txt file.png WORKING_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${RENDER}" --decimal-separator=, - - INPUT_FILE "${SCRATCH}/comma.txt"
                OUTPUT_FILE "${SCRATCH}/piped.png" ERROR_VARIABLE stderr RESULT_VARIABLE result WORKING_DIRECTORY "${SCRATCH}")
file(SHA256 "${SCRATCH}/file.png" fromFile)
file(SHA256 "${SCRATCH}/piped.png" piped)
if(NOT result EQUAL 0 OR NOT stderr STREQUAL "" OR NOT piped STREQUAL fromFile OR EXISTS "${SCRATCH}/-")
  fail("'skribel-render - -' gave ${result} '${stderr}' and a picture that differs from the file's")
endif()
execute_process(COMMAND "${RENDER}" --decimal-separator=. - - INPUT_FILE "${SCRATCH}/failing.txt" OUTPUT_FILE "${SCRATCH}/piped.png"
                ERROR_VARIABLE stderr RESULT_VARIABLE result WORKING_DIRECTORY "${SCRATCH}")
if(NOT result EQUAL 1 OR NOT stderr STREQUAL "skribel-render: (standard input):3: '1,5x' is not a valid floating point value.\n")
  fail("a failing line from standard input gave ${result} '${stderr}'")
endif()
expect_png(piped.png)
file(REMOVE "${SCRATCH}/file.png")

# The separator: the option, else the locale's, "." for the C locale and for one that is not installed.
expect_run(0 "" ARGS --decimal-separator , comma.txt out.png)
expect_png(out.png)
expect_run(1 "skribel-render: comma.txt:2: '3,5' is not a valid floating point value.\n" ENV LC_ALL=C ARGS comma.txt out.png)
expect_png(out.png)
expect_run(1 "skribel-render: comma.txt:2: '3,5' is not a valid floating point value.\n" ENV LANG=xx_NOWHERE.UTF-8 ARGS comma.txt out.png)
expect_png(out.png)

# A Russian locale's decimal comma, built into the scratch folder where the system has the sources.
find_program(LOCALEDEF localedef)
if(LOCALEDEF)
  execute_process(COMMAND "${LOCALEDEF}" -i ru_RU -f UTF-8 "${SCRATCH}/locales/ru_RU.UTF-8" RESULT_VARIABLE built
                  OUTPUT_QUIET ERROR_QUIET)
endif()
if(LOCALEDEF AND built EQUAL 0)
  set(locales "LOCPATH=${SCRATCH}/locales")
  expect_run(0 "" ENV ${locales} LANG=ru_RU.UTF-8 ARGS comma.txt out.png)
  expect_png(out.png)
  expect_run(0 "" ENV ${locales} LANG=C LC_NUMERIC=ru_RU.UTF-8 ARGS comma.txt out.png)
  expect_png(out.png)
  expect_run(1 "skribel-render: comma.txt:2: '3,5' is not a valid floating point value.\n" ENV ${locales} LANG=ru_RU.UTF-8 LC_ALL=C ARGS comma.txt out.png)
  expect_png(out.png)
  # The option wins over the locale.
  expect_run(1 "skribel-render: comma.txt:2: '3,5' is not a valid floating point value.\n" ENV ${locales} LANG=ru_RU.UTF-8
             ARGS --decimal-separator=. comma.txt out.png)
  expect_png(out.png)
else()
  message(STATUS "localedef cannot build ru_RU.UTF-8 here: the Russian locale's comma is not checked")
endif()

# Vector pictures and the worksheet, chosen by the extension or the option; no display is needed,
# whatever platform the environment names, and Qt adds nothing to standard error.
function(expect_start path start)
  if(NOT EXISTS "${SCRATCH}/${path}")
    fail("no file ${path}")
  endif()
  string(LENGTH "${start}" length)
  string(HEX "${start}" expected)
  file(READ "${SCRATCH}/${path}" head LIMIT ${length} HEX)
  if(NOT head STREQUAL expected)
    fail("${path} begins with ${head}, not ${expected} ('${start}')")
  endif()
  file(REMOVE "${SCRATCH}/${path}")
endfunction()

set(no_display --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
expect_run(0 "" ENV ${no_display} ARGS --decimal-separator=, comma.txt out.svg)
expect_start(out.svg "<?xml")
expect_run(0 "" ENV ${no_display} ARGS --decimal-separator=, comma.txt out.PDF)
expect_start(out.PDF "%PDF-")
expect_run(0 "" ENV ${no_display} ARGS --format=pdf --decimal-separator=, comma.txt out.png)
expect_start(out.png "%PDF-")
expect_run(0 "" ENV ${no_display} ARGS --worksheet --title=Кораблик --unit-mm=7,5 --decimal-separator=, comma.txt sheet.pdf)
expect_start(sheet.pdf "%PDF-")
expect_run(1 "skribel-render: failing.txt:3: '1,5x' is not a valid floating point value.\n" ENV ${no_display}
           ARGS --worksheet --decimal-separator=, failing.txt sheet.pdf)
if(EXISTS "${SCRATCH}/sheet.pdf")
  fail("a failing list gave a worksheet")
endif()
expect_run(2 "skribel-render: a worksheet is a PDF: option '--format' must be pdf (see skribel-render --help)\n"
           ARGS --worksheet --format=svg comma.txt sheet.svg)
# A class set: a failing line of any of its lists is named with that list, and nothing is written.
expect_run(0 "" ENV ${no_display} ARGS --worksheet --pages=task --decimal-separator=, comma.txt comma.txt set.pdf)
expect_start(set.pdf "%PDF-")
expect_run(1 "skribel-render: failing.txt:3: '1,5x' is not a valid floating point value.\n" ENV ${no_display}
           ARGS --worksheet --decimal-separator=, comma.txt failing.txt set.pdf)
if(EXISTS "${SCRATCH}/set.pdf")
  fail("a class set with a failing list gave a worksheet")
endif()
# A blank sheet, with no list or the range of one.
expect_run(0 "" ENV ${no_display} ARGS --blank --range=-5..5 blank.pdf)
expect_start(blank.pdf "%PDF-")
expect_run(0 "" ENV ${no_display} ARGS --blank --decimal-separator=, comma.txt blank.pdf)
expect_start(blank.pdf "%PDF-")
expect_run(1 "skribel-render: failing.txt:3: '1,5x' is not a valid floating point value.\n" ENV ${no_display}
           ARGS --blank --decimal-separator=, failing.txt blank.pdf)

# A check of a class: the mistakes and counts on standard output; 0 when every list agrees, 1 when
# one does not, 2 when a file cannot be used. The lists themselves are never written.
file(WRITE "${SCRATCH}/answer.txt" "1;1\r\n3,5;2\r\n")
file(WRITE "${SCRATCH}/reversed.txt" "3,5;2\r\n1;1\r\n")
file(WRITE "${SCRATCH}/swapped.txt" "1;1\r\n2;3,5\r\n")
expect_run(0 "" ARGS --decimal-separator=, --check answer.txt reversed.txt comma.txt)
if(NOT run_output STREQUAL "reversed.txt: верно 1 из 1, лишних 0\ncomma.txt: верно 1 из 1, лишних 0\n")
  fail("--check printed: '${run_output}'")
endif()
expect_run(1 "" ARGS --decimal-separator=, --check answer.txt reversed.txt swapped.txt)
if(NOT run_output MATCHES "\nswapped.txt:2: x и y переставлены: 2;3,5, а в ответе 3,5;2 \\(строка 2 ответа\\)\nswapped.txt: верно 0 из 1, лишних 1\n$")
  fail("--check printed: '${run_output}'")
endif()
expect_run(1 "" ARGS --decimal-separator=, --check answer.txt --csv reversed.txt swapped.txt)
if(NOT run_output STREQUAL "file,right,total,extra,mistakes,whole_picture\nreversed.txt,1,1,0,0,\nswapped.txt,0,1,1,1,\n")
  fail("--check --csv printed: '${run_output}'")
endif()
expect_run(2 "skribel-render: Cannot open file \"${SCRATCH}/none.txt\". No such file or directory.\n"
           ARGS --decimal-separator=, --check answer.txt none.txt reversed.txt)
expect_run(2 "skribel-render: failing.txt: Ответ не рисуется: строка 3: '1,5x' is not a valid floating point value.\n"
           ARGS --decimal-separator=, --check failing.txt reversed.txt)
expect_run(2 "skribel-render: option '--csv' needs '--check' (see skribel-render --help)\n" ARGS --csv comma.txt out.png)
expect_run(1 "" ENV ${no_display} ARGS --decimal-separator=, --check answer.txt swapped.txt checked.pdf)
expect_start(checked.pdf "%PDF-")
file(READ "${SCRATCH}/swapped.txt" swapped HEX)
if(NOT swapped STREQUAL "313b310d0a323b332c350d0a")
  fail("--check wrote over a list")
endif()

# An output that is an input, by any name, is refused before anything is written.
file(WRITE "${SCRATCH}/kept.txt" "1;1\r\n3;2\r\n")
file(CREATE_LINK "${SCRATCH}/kept.txt" "${SCRATCH}/kept-link.pdf" SYMBOLIC)
expect_run(2 "skribel-render: the output 'kept.txt' is the input 'kept.txt': it would be replaced (see skribel-render --help)\n"
           ARGS kept.txt kept.txt)
expect_run(2 "skribel-render: the output 'kept-link.pdf' is the input 'kept.txt': it would be replaced (see skribel-render --help)\n"
           ARGS --worksheet kept.txt kept-link.pdf)
file(READ "${SCRATCH}/kept.txt" kept HEX)
if(NOT kept STREQUAL "313b310d0a333b320d0a")
  fail("an output that is an input was written over")
endif()

# A list's text on standard error has its control characters escaped: it cannot hide the line.
string(ASCII 27 escape)
file(WRITE "${SCRATCH}/hiding.txt" "1;1\r\n2;2${escape}[8m\r\n")
expect_run(1 "skribel-render: hiding.txt:2: '2\\x1b[8m' is not a valid floating point value.\n"
           ARGS --decimal-separator=, hiding.txt hiding.png)

# A picture on which libpng remarks (here a text chunk with a wrong checksum) is traced with nothing
# on standard error but the tool's own lines: none.
expect_run(0 "" ARGS --trace "${SOURCE_DIR}/tests/render/pictures/text-chunk-crc-error.png" remarked.txt)
if(NOT EXISTS "${SCRATCH}/remarked.txt")
  fail("the remarked picture was not traced")
endif()
