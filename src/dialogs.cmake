# The settings dialog, the help window, the About box, the feedback mail and the
# update check: part of the user-interface library (numquill_ui, src/ui).

# Where the program looks for news and where users write to.
set(NUMQUILL_UPDATE_CHECK_URL "https://numquill.example.org/setup/lastver.txt" CACHE STRING
    "Address of the text file holding the newest published version (https, path /setup/lastver.txt)")
set(NUMQUILL_WEB_SITE_URL "https://numquill.example.org/" CACHE STRING
    "The product's web site, offered when a newer version is published")
set(NUMQUILL_FEEDBACK_ADDRESS "feedback@numquill.example.org" CACHE STRING
    "E-mail address for bug reports and feedback")
if(NOT NUMQUILL_UPDATE_CHECK_URL MATCHES "^https://[^/]+/setup/lastver\\.txt$")
  message(FATAL_ERROR "NUMQUILL_UPDATE_CHECK_URL must be an https:// address of /setup/lastver.txt, "
                      "not '${NUMQUILL_UPDATE_CHECK_URL}'")
endif()
# Only this file sees them, so changing one rebuilds one file.
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/ui/product_links.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS
  "NUMQUILL_UPDATE_CHECK_URL=\"${NUMQUILL_UPDATE_CHECK_URL}\""
  "NUMQUILL_WEB_SITE_URL=\"${NUMQUILL_WEB_SITE_URL}\""
  "NUMQUILL_FEEDBACK_ADDRESS=\"${NUMQUILL_FEEDBACK_ADDRESS}\"")

# The help page beside the program in the build folder, where the help window
# looks when the program runs from there.
configure_file(${PROJECT_SOURCE_DIR}/data/help.htm ${CMAKE_BINARY_DIR}/help.htm COPYONLY)
