add_executable(test_core_foundation
  ${CMAKE_CURRENT_LIST_DIR}/AnswersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiscTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ErrorReportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/SafeFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestSupport.cpp
)
target_link_libraries(test_core_foundation PRIVATE tessel_core tessel_warnings GTest::gtest_main)
target_include_directories(test_core_foundation PRIVATE ${CMAKE_CURRENT_LIST_DIR})
gtest_discover_tests(test_core_foundation)
