# The factory dictionary: built at build time from the word list in data/ by
# make_dictionary, which keys every word with the program's own key computation.
# NUMQUILL_FACTORY_DICTIONARY names the file; the interface target
# numquill_factory_dictionary makes it known (and built) to whoever links it.
include(GNUInstallDirs)

set(NUMQUILL_FACTORY_DICTIONARY ${CMAKE_BINARY_DIR}/dic.dat)
set(NUMQUILL_FACTORY_DICTIONARY ${NUMQUILL_FACTORY_DICTIONARY} PARENT_SCOPE)
set(numquill_word_list ${PROJECT_SOURCE_DIR}/data/words-en.tsv)
set(numquill_excluded_words ${PROJECT_SOURCE_DIR}/data/excluded-words.txt)

add_executable(make_dictionary ${PROJECT_SOURCE_DIR}/tools/make_dictionary.cpp)
target_link_libraries(make_dictionary PRIVATE numquill_core)

add_custom_command(
  OUTPUT ${NUMQUILL_FACTORY_DICTIONARY}
  COMMAND make_dictionary ${numquill_word_list} ${numquill_excluded_words}
          ${NUMQUILL_FACTORY_DICTIONARY}
  DEPENDS make_dictionary ${numquill_word_list} ${numquill_excluded_words}
  COMMENT "Building the factory dictionary"
  VERBATIM)
add_custom_target(factory_dictionary ALL DEPENDS ${NUMQUILL_FACTORY_DICTIONARY})

add_library(numquill_factory_dictionary INTERFACE)
target_compile_definitions(numquill_factory_dictionary
  INTERFACE NUMQUILL_FACTORY_DICTIONARY="${NUMQUILL_FACTORY_DICTIONARY}"
            NUMQUILL_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
add_dependencies(numquill_factory_dictionary factory_dictionary)

# The word list's licence notices travel in share/doc/numquill/copyright
# (cmake/DebianPackage.cmake).
install(FILES ${NUMQUILL_FACTORY_DICTIONARY} DESTINATION ${CMAKE_INSTALL_DATADIR}/numquill)
