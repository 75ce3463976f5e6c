add_executable(test_core_returns
  ${CMAKE_CURRENT_LIST_DIR}/returns/SpouseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestSupport.cpp
)
target_link_libraries(test_core_returns PRIVATE tessel_core tessel_warnings GTest::gtest_main)
target_include_directories(test_core_returns PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(test_core_returns PRIVATE
  TESSEL_SAMPLE_FILE="${PROJECT_SOURCE_DIR}/examples/sample.rf9")
gtest_discover_tests(test_core_returns)
