# The word processors that open the print document, Find Word's search and
# the PDF conversion.
list(APPEND TESSEL_PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WordProcessor.h
  ${CMAKE_CURRENT_LIST_DIR}/WordProcessor.cpp
)
