add_executable(test_cli_calc
  ${CMAKE_CURRENT_LIST_DIR}/calc/CalcCliTest.cpp
)
target_link_libraries(test_cli_calc PRIVATE tessel_core tessel_warnings GTest::gtest_main)
add_dependencies(test_cli_calc tessel19-cli)
target_compile_definitions(test_cli_calc PRIVATE
  TESSEL_CLI="$<TARGET_FILE:tessel19-cli>"
  TESSEL_CALC_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/calc")
gtest_discover_tests(test_cli_calc)
