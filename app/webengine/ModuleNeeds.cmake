# cmake -DMODULE=<module> -DNM=<nm> -DOUT=<file> -P ModuleNeeds.cmake
# Writes the linker options that make a program keep what the module takes from it: "-u <symbol>"
# for each symbol the module leaves undefined, but those of versioned system libraries (Qt, the C
# and C++ runtimes), which the program has anyway.
execute_process(COMMAND "${NM}" -D --undefined-only "${MODULE}" OUTPUT_VARIABLE listed RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listed}")
set(options "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *U ([^@ ]+)$")
    string(APPEND options "-Wl,-u,${CMAKE_MATCH_1}\n")
  endif()
endforeach()
file(WRITE "${OUT}.new" "${options}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
