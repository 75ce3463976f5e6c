add_executable(bench_print ${CMAKE_CURRENT_LIST_DIR}/BenchPrint.cpp)
target_link_libraries(bench_print PRIVATE tessel_core tessel_warnings benchmark::benchmark_main)
