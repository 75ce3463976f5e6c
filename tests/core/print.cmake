add_executable(test_core_print
  ${CMAKE_CURRENT_LIST_DIR}/print/FitTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print/FormSelectTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print/MarkerFormatTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print/PrintTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print/PrtSendTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print/TemplateEngineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestSupport.cpp
)
target_link_libraries(test_core_print PRIVATE tessel_core tessel_warnings GTest::gtest_main)
target_include_directories(test_core_print PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/print)
target_compile_definitions(test_core_print PRIVATE
  TESSEL_PRINT_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/print")
gtest_discover_tests(test_core_print)
