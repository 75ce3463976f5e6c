add_executable(test_core_settings
  ${CMAKE_CURRENT_LIST_DIR}/files/SettingsTest.cpp
)
target_link_libraries(test_core_settings PRIVATE tessel_core tessel_warnings GTest::gtest_main)
target_include_directories(test_core_settings PRIVATE ${CMAKE_CURRENT_LIST_DIR})
gtest_discover_tests(test_core_settings)
