list(APPEND TESSEL_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Ansi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SafeFile.cpp
)
# The settings file has its own list.
include(${CMAKE_CURRENT_LIST_DIR}/settings.cmake OPTIONAL)
