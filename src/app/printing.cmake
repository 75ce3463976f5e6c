# Printing from the window: the selection dialog, Print, Send Selected,
# Export PDF and the choice of word processor.
list(APPEND TESSEL_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FormSelect.h
  ${CMAKE_CURRENT_LIST_DIR}/FormSelect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Printing.h
  ${CMAKE_CURRENT_LIST_DIR}/Printing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReviewPane.h
  ${CMAKE_CURRENT_LIST_DIR}/ReviewPane.cpp
  ${PROJECT_SOURCE_DIR}/layouts/FormSelect.ui
  ${PROJECT_SOURCE_DIR}/layouts/Progress.ui
)
list(APPEND CMAKE_AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/layouts)
