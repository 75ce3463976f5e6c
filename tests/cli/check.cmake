add_executable(test_cli_check
  ${CMAKE_CURRENT_LIST_DIR}/check/CheckCliTest.cpp
)
target_link_libraries(test_cli_check PRIVATE tessel_core tessel_warnings GTest::gtest_main)
add_dependencies(test_cli_check tessel19-cli tessel19-pagedata)
target_compile_definitions(test_cli_check PRIVATE
  TESSEL_CLI="$<TARGET_FILE:tessel19-cli>"
  TESSEL_DATA_DIR="${CMAKE_BINARY_DIR}"
  TESSEL_SAMPLE_FILE="${PROJECT_SOURCE_DIR}/examples/sample.rf9")
gtest_discover_tests(test_cli_check)
