# The settings dialog, the help window, the About box, the feedback mail and the
# update check. They are part of the user-interface library (src/ui).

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

if(NOT TARGET numquill_ui)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Network)
  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  file(GLOB ui_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  add_library(numquill_ui STATIC ${ui_sources} ${ui_headers})
  set_target_properties(numquill_ui PROPERTIES AUTOMOC ON)
  target_link_libraries(numquill_ui PUBLIC numquill_core Qt6::Widgets Qt6::Network)
  target_compile_definitions(numquill_ui PUBLIC
    NUMQUILL_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    NUMQUILL_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    NUMQUILL_VERSION_REVISION=${PROJECT_VERSION_TWEAK})
endif()

# The help page beside the program in the build folder, where the help window
# looks when the program runs from there.
configure_file(${PROJECT_SOURCE_DIR}/data/help.htm ${CMAKE_BINARY_DIR}/help.htm COPYONLY)
