# Dialogs of the file commands and the desktop's "open".
list(APPEND TESSEL_PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FileDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shell.cpp
)
