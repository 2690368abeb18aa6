# The settings dialog, the help window, the About box, the feedback mail and the
# update check: part of the user-interface library (numquill_qt, src/frontends/qt).

include(${PROJECT_SOURCE_DIR}/cmake/ProductLinks.cmake)
# Only this file sees them, so changing one rebuilds one file.
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/frontends/qt/product_links.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS
  "NUMQUILL_UPDATE_CHECK_URL=\"${NUMQUILL_UPDATE_CHECK_URL}\""
  "NUMQUILL_WEB_SITE_URL=\"${NUMQUILL_WEB_SITE_URL}\""
  "NUMQUILL_FEEDBACK_ADDRESS=\"${NUMQUILL_FEEDBACK_ADDRESS}\"")

# The Linux help page beside the program in the build folder, where the help window
# looks when the program runs from there, and installed with it.
include(${PROJECT_SOURCE_DIR}/cmake/HelpPage.cmake)
numquill_help_page(linux ${CMAKE_BINARY_DIR}/help.htm)
add_custom_target(numquill_help ALL DEPENDS ${CMAKE_BINARY_DIR}/help.htm)
