# The help pages and the manual built from them, the folder of IRS
# publications, and the desktop integration (launcher, .rf9 file type, icon).
# Everything lands beside the executables, where an uninstalled build looks
# for its data, and is installed to share/tessel19/.

set(TESSEL_HELP_DIR ${CMAKE_CURRENT_LIST_DIR}/help)
# In the manual's order.
set(TESSEL_HELP_PAGES
  default.htm
  basic_info/getting_started.htm
  basic_info/tutorial.htm
  basic_info/pages.htm
  basic_info/lines.htm
  basic_info/entering.htm
  basic_info/overrides.htm
  basic_info/files.htm
  basic_info/returns.htm
  basic_info/worksheet.htm
  basic_info/donees.htm
  basic_info/review.htm
  basic_info/attachments.htm
  basic_info/late_return.htm
  basic_info/explain.htm
  basic_info/printing.htm
  options_menu/options.htm
  options_menu/shrink_fonts.htm
  basic_info/messages.htm
)
set(TESSEL_HELP_FILES ${TESSEL_HELP_PAGES} help.css)

set(_help_outputs)
set(_help_sources)
foreach(file IN LISTS TESSEL_HELP_FILES)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/help/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TESSEL_HELP_DIR}/${file} ${CMAKE_BINARY_DIR}/help/${file}
    DEPENDS ${TESSEL_HELP_DIR}/${file}
    VERBATIM)
  list(APPEND _help_outputs ${CMAKE_BINARY_DIR}/help/${file})
endforeach()
foreach(page IN LISTS TESSEL_HELP_PAGES)
  list(APPEND _help_sources ${TESSEL_HELP_DIR}/${page})
endforeach()
add_custom_target(tessel_help ALL DEPENDS ${_help_outputs})

# IRS publications go into PDF/; the program lists whatever *.PDF is there.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/PDF)

if(TESSEL_BUILD_GUI)
  # The manual is typeset from the help pages by a small Qt tool.
  find_package(Qt6 REQUIRED COMPONENTS Gui)
  add_executable(tessel_makepdf ${TESSEL_HELP_DIR}/makepdf.cpp)
  target_link_libraries(tessel_makepdf PRIVATE Qt6::Gui tessel_warnings)
  # A build tool, not part of the program: keep it out of the program folder.
  set_target_properties(tessel_makepdf PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/tessel_19.pdf
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:tessel_makepdf> ${CMAKE_BINARY_DIR}/tessel_19.pdf ${_help_sources}
    DEPENDS tessel_makepdf ${_help_sources}
    COMMENT "Typesetting the manual tessel_19.pdf"
    VERBATIM)
  add_custom_target(tessel_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/tessel_19.pdf)
  install(FILES ${CMAKE_BINARY_DIR}/tessel_19.pdf DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel19)
endif()

foreach(file IN LISTS TESSEL_HELP_FILES)
  get_filename_component(_sub ${file} DIRECTORY)
  install(FILES ${TESSEL_HELP_DIR}/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel19/help/${_sub})
endforeach()
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel19/PDF)

# Desktop integration: the launcher, the client file type and the icons.
set(TESSEL_DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR}/desktop)
install(FILES ${TESSEL_DESKTOP_DIR}/tessel19.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESSEL_DESKTOP_DIR}/tessel19.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${TESSEL_DESKTOP_DIR}/tessel19.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TESSEL_DESKTOP_DIR}/tessel19.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
        RENAME application-x-tessel19.svg)
# Installing straight into a prefix (no staging DESTDIR): refresh the desktop's
# caches so that .rf9 files open the program at once. Packagers do this in
# their own scripts.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(TESSEL_UPDATE_MIME update-mime-database)
    if(TESSEL_UPDATE_MIME)
      execute_process(COMMAND \${TESSEL_UPDATE_MIME} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\"
                      OUTPUT_QUIET ERROR_QUIET)
    endif()
    find_program(TESSEL_UPDATE_DESKTOP update-desktop-database)
    if(TESSEL_UPDATE_DESKTOP)
      execute_process(COMMAND \${TESSEL_UPDATE_DESKTOP} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
                      OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()")
