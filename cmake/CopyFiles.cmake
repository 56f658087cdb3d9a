# Copies FILES (paths relative to SOURCE) to the same paths under TARGET.
# Usage: cmake -DSOURCE=dir -DTARGET=dir "-DFILES=a;b/c" -P CopyFiles.cmake
foreach(file ${FILES})
  get_filename_component(folder ${TARGET}/${file} DIRECTORY)
  file(COPY ${SOURCE}/${file} DESTINATION ${folder})
endforeach()
