# Fails when a program's run path has an entry the loader would read relative to the current
# folder: an empty entry, or one that neither is absolute nor starts at the program's own folder.
# Such a program, started from a folder holding a library of a name it needs, loads that library.
#   cmake -DREADELF=<readelf> -DPROGRAMS=<path;path...> -P RunPaths.cmake
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND "${READELF}" -d "${program}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "readelf could not read ${program}")
  endif()
  string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*\\[[^]\n]*\\]" entries "${dynamic}")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" path "${entry}")
    # Split on ':' by hand: a list made by string(REPLACE) drops empty elements.
    set(rest "${path}:")
    while(NOT rest STREQUAL "")
      string(FIND "${rest}" ":" colon)
      string(SUBSTRING "${rest}" 0 ${colon} dir)
      math(EXPR next "${colon} + 1")
      string(SUBSTRING "${rest}" ${next} -1 rest)
      if(NOT dir MATCHES "^(/|\\$ORIGIN)")
        message(FATAL_ERROR "${program} searches the current folder for its libraries: run path \"${path}\"")
      endif()
    endwhile()
  endforeach()
endforeach()
