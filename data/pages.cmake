# The installed page data: screen layouts (PSF), print templates (RTF) and tab
# files (DAT) of every page, and the table of page heights and first fields
# (PSF/pages.tab), written by tessel19-pagegen from the page
# definitions in pages/ into the build tree beside the executables. The same
# tool writes the table of line words the core compiles in (src/core/CMakeLists.txt).

set(TESSEL_PAGE_NUMBERS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 19)

add_library(tessel_pagedefs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/generator/PageModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generator/TextMetrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generator/ScreenWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generator/PrintWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generator/LineWordsWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages/Page1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages/ScheduleA.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages/Page3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages/ScheduleCD.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages/Page19.cpp
)
target_include_directories(tessel_pagedefs PUBLIC
  ${CMAKE_CURRENT_LIST_DIR}/generator ${CMAKE_CURRENT_LIST_DIR}/pages)
# Only the base of the core: the rest compiles in the table of line words this
# generator writes (src/core/CMakeLists.txt).
target_link_libraries(tessel_pagedefs PUBLIC tessel_core_base PRIVATE tessel_warnings)

add_executable(tessel19-pagegen ${CMAKE_CURRENT_LIST_DIR}/generator/main.cpp)
target_link_libraries(tessel19-pagegen PRIVATE tessel_pagedefs tessel_warnings)
# The generator is a build tool; keep it out of the way of the programs.
set_target_properties(tessel19-pagegen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(TESSEL_PAGE_FILES ${CMAKE_BINARY_DIR}/PSF/pages.tab ${CMAKE_BINARY_DIR}/RTF/statement.rtf)
foreach(n IN LISTS TESSEL_PAGE_NUMBERS)
  list(APPEND TESSEL_PAGE_FILES
    ${CMAKE_BINARY_DIR}/PSF/page${n}.psf
    ${CMAKE_BINARY_DIR}/RTF/page${n}.rtf
    ${CMAKE_BINARY_DIR}/DAT/PAGE${n}.DAT)
endforeach()

add_custom_command(
  OUTPUT ${TESSEL_PAGE_FILES}
  COMMAND tessel19-pagegen ${CMAKE_BINARY_DIR}
  DEPENDS tessel19-pagegen
  COMMENT "Writing the page layouts, print templates and tab files"
  VERBATIM)
add_custom_target(tessel19-pagedata ALL DEPENDS ${TESSEL_PAGE_FILES})

install(DIRECTORY ${CMAKE_BINARY_DIR}/PSF ${CMAKE_BINARY_DIR}/RTF ${CMAKE_BINARY_DIR}/DAT
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel19)

# The sample return examples/sample.rf9 is written by this tool (not built by default).
add_executable(tessel19-make-sample EXCLUDE_FROM_ALL
  ${CMAKE_SOURCE_DIR}/examples/SampleReturn.cpp
  ${CMAKE_SOURCE_DIR}/examples/MakeSample.cpp)
target_link_libraries(tessel19-make-sample PRIVATE tessel_core tessel_warnings)
set_target_properties(tessel19-make-sample PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
