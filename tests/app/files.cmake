# File commands, option dialogs, help and About (Qt Test, offscreen).
add_executable(test_app_files
  ${CMAKE_CURRENT_LIST_DIR}/files/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/TestFiles.h
  ${CMAKE_CURRENT_LIST_DIR}/files/FileCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/DialogsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../core/TestSupport.cpp
)
# The tests read the dialogs through their Designer classes.
set_target_properties(test_app_files PROPERTIES AUTOMOC ON AUTOUIC ON
  AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/layouts)
target_include_directories(test_app_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/files ${CMAKE_CURRENT_LIST_DIR}/../core)
target_link_libraries(test_app_files PRIVATE tessel_app Qt6::Test tessel_warnings)
add_test(NAME app_files COMMAND test_app_files)
set_tests_properties(app_files PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# The help pages and the manual are read from beside the test program.
if(TARGET tessel_manual)
  add_dependencies(test_app_files tessel_help tessel_manual)
endif()

# The assembled window (Qt Test, offscreen): printing and the file, option and
# help commands installed as the program does, driven through the menus.
add_executable(test_app_assembly ${CMAKE_CURRENT_LIST_DIR}/assembly/AssemblyTest.cpp)
set_target_properties(test_app_assembly PROPERTIES AUTOMOC ON)
target_link_libraries(test_app_assembly PRIVATE tessel_window_test_support tessel_app Qt6::Test tessel_warnings)
add_test(NAME app_assembly COMMAND test_app_assembly)
set_tests_properties(app_assembly PROPERTIES TIMEOUT 300 ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;HOME=${CMAKE_BINARY_DIR}/test-home/assembly;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/assembly/.config")
