add_executable(bench_calc ${CMAKE_CURRENT_LIST_DIR}/BenchCalc.cpp ${CMAKE_CURRENT_LIST_DIR}/FullReturn.cpp)
target_include_directories(bench_calc PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_calc PRIVATE tessel_core tessel_warnings benchmark::benchmark_main)
