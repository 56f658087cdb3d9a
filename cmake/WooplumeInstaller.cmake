# The Windows installer (packaging/Wooplume.nsi), made by NSIS's makensis:
#   cmake --build build-windows --target wooplume_installer
# gives build-windows/Wooplume-Setup.exe. The game's files come from the one
# list, WOOPLUME_DATA_FILES: written here as the NSIS macros that install
# them and delete them, each folder removed after its files, deepest first.
set(WOOPLUME_NSIS_FILES ${CMAKE_BINARY_DIR}/installer/WooplumeFiles.nsh)
set(install_lines "")
set(delete_lines "")
set(folders "")
set(last_folder "-")
foreach(file ${WOOPLUME_DATA_FILES})
  get_filename_component(folder ${file} DIRECTORY)
  string(REPLACE "/" "\\" windows_file "${file}")
  if(NOT "${folder}" STREQUAL "${last_folder}")
    set(out_path "$INSTDIR")
    if(folder)
      string(REPLACE "/" "\\" windows_folder "${folder}")
      string(APPEND out_path "\\${windows_folder}")
    endif()
    string(APPEND install_lines "    SetOutPath \"${out_path}\"\n")
    set(last_folder "${folder}")
  endif()
  string(APPEND install_lines "    File \"${CMAKE_SOURCE_DIR}/data/${file}\"\n")
  string(APPEND delete_lines "    Delete \"$INSTDIR\\${windows_file}\"\n")
  # A folder and each folder above it.
  while(folder)
    list(APPEND folders ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND delete_lines "    RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${WOOPLUME_NSIS_FILES} CONTENT
     "; Written by cmake/WooplumeInstaller.cmake from cmake/WooplumeData.cmake's list.\n!macro WOOPLUME_INSTALL_FILES\n${install_lines}!macroend\n!macro WOOPLUME_DELETE_FILES\n${delete_lines}!macroend\n"
     @ONLY)

find_program(MAKENSIS makensis)
if(MAKENSIS)
  set(WOOPLUME_INSTALLER ${CMAKE_BINARY_DIR}/Wooplume-Setup.exe)
  add_custom_command(OUTPUT ${WOOPLUME_INSTALLER}
    COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DEXE=$<TARGET_FILE:wooplume>
            -DICON=${CMAKE_SOURCE_DIR}/packaging/wooplume.ico -DFILES=${WOOPLUME_NSIS_FILES}
            -DOUTFILE=${WOOPLUME_INSTALLER} ${CMAKE_SOURCE_DIR}/packaging/Wooplume.nsi
    DEPENDS wooplume ${CMAKE_SOURCE_DIR}/packaging/Wooplume.nsi ${CMAKE_SOURCE_DIR}/packaging/wooplume.ico
            ${WOOPLUME_NSIS_FILES} ${WOOPLUME_DATA_SOURCES}
    COMMENT "Making the installer Wooplume-Setup.exe" VERBATIM)
  add_custom_target(wooplume_installer DEPENDS ${WOOPLUME_INSTALLER})
endif()
