# File commands, option dialogs, help and About, and their wiring into the
# main window (Assembly).
list(APPEND TESSEL_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FileCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowScale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShrinkFontDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutBx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SmallDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Assembly.h
  ${CMAKE_CURRENT_LIST_DIR}/Assembly.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Program.h
  ${CMAKE_CURRENT_LIST_DIR}/Program.cpp
)
# The dialogs' Designer files live with the other layouts.
list(APPEND CMAKE_AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/layouts)
