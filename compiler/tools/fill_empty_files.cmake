# Gives every empty style sheet and script of the toolkit a comment: a zero-length
# body has left the program's web server without an answer.
# Run as: cmake -DFOLDER=<folder> -P fill_empty_files.cmake
file(GLOB_RECURSE candidates ${FOLDER}/*.css ${FOLDER}/*.js)
foreach(file ${candidates})
  file(SIZE ${file} size)
  if(size EQUAL 0)
    file(WRITE ${file} "/* empty */\n")
  endif()
endforeach()
