add_executable(test_core_review
  ${CMAKE_CURRENT_LIST_DIR}/review/ReviewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestSupport.cpp
)
target_link_libraries(test_core_review PRIVATE tessel_core tessel_warnings GTest::gtest_main)
target_include_directories(test_core_review PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(test_core_review PRIVATE
  TESSEL_DATA_DIR="${CMAKE_BINARY_DIR}"
  TESSEL_SAMPLE_FILE="${PROJECT_SOURCE_DIR}/examples/sample.rf9")
# The text-fitting check reads the templates the build generates.
add_dependencies(test_core_review tessel19-pagedata)
gtest_discover_tests(test_core_review)
