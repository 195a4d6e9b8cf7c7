# The newest release in CHANGELOG.md, the one place where a version and its date
# are written. Included by the build before project(), it sets:
#   BREVANTA_RELEASE_VERSION  1.2.0.0
#   BREVANTA_RELEASE_DATE     2026-12-19
#   BREVANTA_RELEASE_RFC2822  Sat, 19 Dec 2026 00:00:00 +0000 (Debian's changelog)
#   BREVANTA_RELEASE_NOTES    the release's section, heading and all, as Markdown
#   BREVANTA_RELEASE_DEBIAN   its list as the lines of a Debian changelog entry
# Run as a script, it prints one of them for the shell scripts:
#   cmake -DPRINT=VERSION -P resources/changelog.cmake
# or writes the release notes: cmake -DNOTES=FILE -P resources/changelog.cmake
# -DCHANGELOG=FILE reads another file than CHANGELOG.md.

if(NOT DEFINED CHANGELOG)
    set(CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md)
endif()
file(READ ${CHANGELOG} changelog)
# The newest heading is the release; one that misses the form would let the
# build go on with an older version, so it stops the build instead.
string(REGEX MATCH "\n## [^\n]*" newest "${changelog}")
if(NOT newest)
    message(FATAL_ERROR "${CHANGELOG}: no release heading '## VERSION (YYYY-MM-DD)'")
endif()
string(SUBSTRING "${newest}" 1 -1 newest)
if(NOT newest MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])\\)$")
    message(FATAL_ERROR "${CHANGELOG}: the newest heading is not of the form "
        "'## MAJOR.MINOR.PATCH.TWEAK (YYYY-MM-DD)':\n  ${newest}")
endif()
set(heading "\n${newest}\n")
set(BREVANTA_RELEASE_VERSION ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_2})
set(month ${CMAKE_MATCH_3})
set(day ${CMAKE_MATCH_4})
set(BREVANTA_RELEASE_DATE ${year}-${month}-${day})

# The section: from its heading to the next one, or to the end.
string(FIND "${changelog}" "${heading}" start)
math(EXPR start "${start} + 1")
string(SUBSTRING "${changelog}" ${start} -1 section)
string(FIND "${section}" "\n## " end)
if(end GREATER -1)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${section}" 0 ${end} section)
endif()
string(STRIP "${section}" section)
set(BREVANTA_RELEASE_NOTES "${section}\n")

# Debian's changelog: "  * " for each item, four spaces before its other lines.
string(FIND "${section}" "\n" body)
string(SUBSTRING "${section}" ${body} -1 items)
string(REGEX REPLACE "\n\n+" "\n" items "${items}")
string(REPLACE "\n  " "\n    " items "${items}")
string(REPLACE "\n- " "\n  * " items "${items}")
string(SUBSTRING "${items}" 1 -1 items)
set(BREVANTA_RELEASE_DEBIAN "${items}")

# The day of the week, by Sakamoto's method; 0 is Sunday.
math(EXPR m "${month}")
math(EXPR d "${day}")
math(EXPR y "${year}")
if(m LESS 3)
    math(EXPR y "${y} - 1")
endif()
math(EXPR index "${m} - 1")
set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
list(GET offsets ${index} offset)
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${d}) % 7")
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday)
list(GET months ${index} month_name)
set(BREVANTA_RELEASE_RFC2822 "${weekday}, ${day} ${month_name} ${year} 00:00:00 +0000")

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(DEFINED PRINT)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${BREVANTA_RELEASE_${PRINT}}")
    endif()
    if(DEFINED NOTES)
        file(WRITE ${NOTES} "${BREVANTA_RELEASE_NOTES}")
    endif()
endif()
