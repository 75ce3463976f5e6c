# The main window: page display, field binding, overrides and the error dialog.
list(APPEND TESSEL_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Main.h
  ${CMAKE_CURRENT_LIST_DIR}/Main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FieldBinding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageRules.h
  ${CMAKE_CURRENT_LIST_DIR}/PageRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ErrorDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/ErrorDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StyleBook.h
  ${CMAKE_CURRENT_LIST_DIR}/StyleBook.cpp
  ${PROJECT_SOURCE_DIR}/layouts/ErrorDlg.ui
  ${PROJECT_SOURCE_DIR}/layouts/layouts.qrc
)
# Designer files and the style book live in layouts/.
list(APPEND CMAKE_AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/layouts)
