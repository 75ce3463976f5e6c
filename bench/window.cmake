# The main window (offscreen): the field-exit cycle and loading a page.
if(TARGET tessel_app)
  add_executable(bench_window ${CMAKE_CURRENT_LIST_DIR}/BenchWindow.cpp)
  target_link_libraries(bench_window PRIVATE tessel_app tessel_warnings benchmark::benchmark)
  target_compile_definitions(bench_window PRIVATE
    TESSEL_BUILD_PSF="${CMAKE_BINARY_DIR}/PSF"
    TESSEL_FIXTURE_LAYOUTS="${PROJECT_SOURCE_DIR}/tests/fixtures/layouts"
    TESSEL_SAMPLE_RETURN="${PROJECT_SOURCE_DIR}/examples/sample.rf9")
endif()

# Start-up: process start to the first page shown (offscreen), as tessel19 starts.
if(TARGET tessel_app)
  add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/BenchStartup.cpp)
  target_link_libraries(bench_startup PRIVATE tessel_app tessel_warnings benchmark::benchmark)
endif()
