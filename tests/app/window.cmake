# Main window tests (Qt Test, offscreen), one program per area.
set(TESSEL_WINDOW_TESTS PageRulesTest MainWindowTest FieldBindingTest ErrorDlgTest RealPagesTest)
add_library(tessel_window_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/window/WindowTestSupport.cpp)
target_link_libraries(tessel_window_test_support PUBLIC tessel_app Qt6::Test PRIVATE tessel_warnings)
target_include_directories(tessel_window_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/window)
target_compile_definitions(tessel_window_test_support PUBLIC
  TESSEL_FIXTURE_LAYOUTS="${PROJECT_SOURCE_DIR}/tests/fixtures/layouts"
  TESSEL_BUILD_PSF="${CMAKE_BINARY_DIR}/PSF"
  TESSEL_SAMPLE_RETURN="${PROJECT_SOURCE_DIR}/examples/sample.rf9")

foreach(name IN LISTS TESSEL_WINDOW_TESTS)
  add_executable(test_window_${name} ${CMAKE_CURRENT_LIST_DIR}/window/${name}.cpp)
  set_target_properties(test_window_${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(test_window_${name} PRIVATE tessel_window_test_support tessel_warnings)
  add_test(NAME window.${name} COMMAND test_window_${name})
  set_tests_properties(window.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endforeach()

# Not a test: saves a picture of the window (offscreen) for a look at it.
add_executable(window_screenshot ${CMAKE_CURRENT_LIST_DIR}/window/Screenshot.cpp)
target_link_libraries(window_screenshot PRIVATE tessel_app Qt6::Test tessel_warnings)

# The Review pane on the real pages, and the selection dialog's line about errors.
add_executable(test_window_ReviewPaneTest ${CMAKE_CURRENT_LIST_DIR}/window/ReviewPaneTest.cpp)
set_target_properties(test_window_ReviewPaneTest PROPERTIES AUTOMOC ON AUTOUIC ON
  AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/layouts)
target_link_libraries(test_window_ReviewPaneTest PRIVATE tessel_window_test_support tessel_warnings)
add_dependencies(test_window_ReviewPaneTest tessel19-pagedata)
add_test(NAME window.ReviewPaneTest COMMAND test_window_ReviewPaneTest)
set_tests_properties(window.ReviewPaneTest PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
