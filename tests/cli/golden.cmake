# Golden results of tessel19-cli calc: one folder per case below
# tests/fixtures/golden (cases are found when the tests are listed).
add_executable(test_cli_golden
  ${CMAKE_CURRENT_LIST_DIR}/golden/GoldenTest.cpp
)
target_link_libraries(test_cli_golden PRIVATE tessel_core tessel_warnings GTest::gtest_main)
add_dependencies(test_cli_golden tessel19-cli)
target_compile_definitions(test_cli_golden PRIVATE
  TESSEL_CLI="$<TARGET_FILE:tessel19-cli>"
  TESSEL_GOLDEN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/golden")
gtest_discover_tests(test_cli_golden)
