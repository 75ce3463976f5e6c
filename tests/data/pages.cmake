# Checks of the generated page data (layouts, templates, tab files) and of the
# sample return in examples/.
add_executable(test_data_pages
  ${CMAKE_CURRENT_LIST_DIR}/PageExpectations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleReturnTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintedCaptionsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeneratorTest.cpp
  ${CMAKE_SOURCE_DIR}/examples/SampleReturn.cpp
)
target_link_libraries(test_data_pages PRIVATE tessel_pagedefs tessel_core tessel_warnings GTest::gtest_main)
target_include_directories(test_data_pages PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/examples)
target_compile_definitions(test_data_pages PRIVATE
  TESSEL_DATA_DIR="${CMAKE_BINARY_DIR}"
  TESSEL_SAMPLE_FILE="${CMAKE_SOURCE_DIR}/examples/sample.rf9"
  TESSEL_CAPTIONS_FILE="${CMAKE_SOURCE_DIR}/tests/fixtures/form709-captions.txt")
# The checks read the files the build generates.
add_dependencies(test_data_pages tessel19-pagedata)
gtest_discover_tests(test_data_pages)
