# tessel19-cli print against golden documents: one folder per case below
# tests/fixtures/print-golden (cases are found when the tests are listed).
add_executable(test_cli_printgolden
  ${CMAKE_CURRENT_LIST_DIR}/printgolden/PrintGoldenTest.cpp
)
target_link_libraries(test_cli_printgolden PRIVATE tessel_core tessel_warnings GTest::gtest_main)
add_dependencies(test_cli_printgolden tessel19-cli)
target_compile_definitions(test_cli_printgolden PRIVATE
  TESSEL_CLI="$<TARGET_FILE:tessel19-cli>"
  TESSEL_PRINT_GOLDEN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/print-golden")
gtest_discover_tests(test_cli_printgolden)
