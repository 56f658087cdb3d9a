# The files the game ships, relative to data/: the one list that the
# installation, the game's archive and the archive's test take. Anything
# else in data/ (the pictures' SVG sources in data/src) stays behind.
set(WOOPLUME_DATA_FILES
    Honeylines.xml
    Fonts/Font.png
    Fonts/OFL.txt
    Music/TableForTwo.xm
    Texture/Background.png
    Texture/Option.png
    Texture/Orvanta.png
    Texture/Speech1.png
    Texture/Speech2.png)

foreach(file ${WOOPLUME_DATA_FILES})
  get_filename_component(folder ${file} DIRECTORY)
  install(FILES data/${file} DESTINATION ${WOOPLUME_DATA_DESTINATION}/${folder} COMPONENT wooplume)
  list(APPEND WOOPLUME_DATA_SOURCES ${CMAKE_SOURCE_DIR}/data/${file})
  list(APPEND WOOPLUME_DATA_STAGED ${CMAKE_BINARY_DIR}/wooplume-data/${file})
endforeach()

# The shipped files alone, in build/wooplume-data, and packed from there
# into build/Wooplume.zip (cmake --build build --target wooplume_archive).
add_custom_command(OUTPUT ${WOOPLUME_DATA_STAGED}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/wooplume-data
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/data -DTARGET=${CMAKE_BINARY_DIR}/wooplume-data
          "-DFILES=${WOOPLUME_DATA_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/CopyFiles.cmake
  DEPENDS ${WOOPLUME_DATA_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/WooplumeData.cmake
  COMMENT "Gathering the game's files" VERBATIM)
add_custom_target(wooplume_data ALL DEPENDS ${WOOPLUME_DATA_STAGED})
# Not for Windows while qbbtool is not built there, nor for the browser.
if(TARGET qbbtool)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/Wooplume.zip
    COMMAND qbbtool pack ${CMAKE_BINARY_DIR}/wooplume-data ${CMAKE_BINARY_DIR}/Wooplume.zip
    DEPENDS wooplume_data qbbtool ${WOOPLUME_DATA_STAGED}
    COMMENT "Packing Wooplume.zip" VERBATIM)
  add_custom_target(wooplume_archive DEPENDS ${CMAKE_BINARY_DIR}/Wooplume.zip)
endif()
