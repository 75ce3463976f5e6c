add_executable(test_cli_print
  ${CMAKE_CURRENT_LIST_DIR}/print/PrintCliTest.cpp
)
target_link_libraries(test_cli_print PRIVATE tessel_core tessel_warnings GTest::gtest_main)
add_dependencies(test_cli_print tessel19-cli)
target_compile_definitions(test_cli_print PRIVATE
  TESSEL_CLI="$<TARGET_FILE:tessel19-cli>"
  TESSEL_PRINT_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/print")
gtest_discover_tests(test_cli_print)
