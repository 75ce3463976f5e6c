# Printing from the window (Qt Test, offscreen): the selection dialog, the
# print and send job, the word processor choice, Find Word and Export PDF.
add_library(tessel_printing_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/printing/PrintingTestSupport.cpp)
# The tests read the dialogs through their Designer classes.
set_target_properties(tessel_printing_test_support PROPERTIES AUTOMOC ON AUTOUIC ON
  AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/layouts)
target_include_directories(tessel_printing_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/printing)
target_link_libraries(tessel_printing_test_support PUBLIC tessel_app Qt6::Test PRIVATE tessel_warnings)
target_compile_definitions(tessel_printing_test_support PUBLIC
  TESSEL_FIXTURE_LAYOUTS="${PROJECT_SOURCE_DIR}/tests/fixtures/layouts"
  TESSEL_BUILD_PSF="${CMAKE_BINARY_DIR}/PSF")

foreach(name IN ITEMS FormSelectTest PrintJobTest WordProcessorTest)
  add_executable(test_printing_${name} ${CMAKE_CURRENT_LIST_DIR}/printing/${name}.cpp)
  set_target_properties(test_printing_${name} PROPERTIES AUTOMOC ON AUTOUIC ON
    AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/layouts)
  target_link_libraries(test_printing_${name} PRIVATE tessel_printing_test_support tessel_warnings)
  add_test(NAME printing.${name} COMMAND test_printing_${name})
  set_tests_properties(printing.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endforeach()
