# Runs at install time: writes the menu entry with the launcher's absolute path under the prefix that
# the install uses (cmake --install --prefix DIR) and installs it. Expects SKRIBEL_DESKTOP_TEMPLATE and
# SKRIBEL_DESKTOP_STAGED.

# The Exec key's quoting: the path between double quotes, where '"', '`', '$' and '\' take a backslash;
# then, as in every string value of the file, each backslash is doubled; '%' is doubled so that it
# is no field code.
set(exec "${CMAKE_INSTALL_PREFIX}/bin/skribel")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(SKRIBEL_EXEC "\"${exec}\"")

configure_file("${SKRIBEL_DESKTOP_TEMPLATE}" "${SKRIBEL_DESKTOP_STAGED}" @ONLY)
file(INSTALL "${SKRIBEL_DESKTOP_STAGED}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
