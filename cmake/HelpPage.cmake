# Writes one platform's help page from data/help.htm:
#   cmake -DINPUT=help.htm -DOUTPUT=out.htm -DPLATFORM=linux|windows -P HelpPage.cmake
# A line "<!-- NAME -->" opens what only platform NAME's page says, the next line
# "<!-- end -->" closes it; the marker lines themselves and the source's first comment
# (which tells this) are left out. Anything else is copied unchanged.

# Included by the build: numquill_help_page(PLATFORM OUTPUT) makes OUTPUT at build time.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  function(numquill_help_page platform output)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/data/help.htm -DOUTPUT=${output}
              -DPLATFORM=${platform} -P ${PROJECT_SOURCE_DIR}/cmake/HelpPage.cmake
      DEPENDS ${PROJECT_SOURCE_DIR}/data/help.htm ${PROJECT_SOURCE_DIR}/cmake/HelpPage.cmake
      VERBATIM)
  endfunction()
  return()
endif()

cmake_minimum_required(VERSION 3.25)
file(READ "${INPUT}" text)
string(FIND "${text}" "-->\n<html>" head)
if(head GREATER_EQUAL 0)
  math(EXPR head "${head} + 4")
  string(SUBSTRING "${text}" ${head} -1 text)
endif()
set(page "")
while(TRUE)
  string(REGEX MATCH "<!-- (linux|windows) -->\n" opening "${text}")
  if(NOT opening)
    string(APPEND page "${text}")
    break()
  endif()
  set(platform "${CMAKE_MATCH_1}")
  string(FIND "${text}" "${opening}" start)
  string(SUBSTRING "${text}" 0 ${start} before)
  string(APPEND page "${before}")
  string(LENGTH "${opening}" skip)
  math(EXPR start "${start} + ${skip}")
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "<!-- end -->\n" end)
  if(end LESS 0)
    message(FATAL_ERROR "${INPUT}: <!-- ${platform} --> is never closed by <!-- end -->")
  endif()
  string(SUBSTRING "${text}" 0 ${end} part)
  if(platform STREQUAL PLATFORM)
    string(APPEND page "${part}")
  endif()
  math(EXPR end "${end} + 13")
  string(SUBSTRING "${text}" ${end} -1 text)
endwhile()
if(page MATCHES "<!-- (linux|windows|end) -->")
  message(FATAL_ERROR "${INPUT}: a platform marker is out of place: ${CMAKE_MATCH_0}")
endif()
file(WRITE "${OUTPUT}" "${page}")
