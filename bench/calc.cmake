add_executable(bench_calc ${CMAKE_CURRENT_LIST_DIR}/BenchCalc.cpp)
target_link_libraries(bench_calc PRIVATE tessel_core tessel_warnings benchmark::benchmark_main)
