add_executable(test_core_calc
  ${CMAKE_CURRENT_LIST_DIR}/calc/GiftTaxTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc/ScheduleATest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc/Page1Test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc/ScheduleBTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc/ScheduleDTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc/DriverTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc/AmountReadingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestSupport.cpp
)
target_link_libraries(test_core_calc PRIVATE tessel_core tessel_warnings GTest::gtest_main)
target_include_directories(test_core_calc PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/calc)
gtest_discover_tests(test_core_calc)
