# Platform adapters the main window needs: services, fakes, layout builder.
list(APPEND TESSEL_PLATFORM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Services.h
  ${CMAKE_CURRENT_LIST_DIR}/QtServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fakes.h
  ${CMAKE_CURRENT_LIST_DIR}/Fakes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutBuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/LayoutBuilder.cpp
)
