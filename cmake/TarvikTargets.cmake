# Common settings for every target of the project.

function(tarvik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TARVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Qt targets get the strict string and connection defines.
function(tarvik_qt_defines target)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS)
endfunction()

# tarvik_library(<name> SOURCES ... [DEPS ...]) — a static library of the application.
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/app")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  tarvik_warnings(${name})
  tarvik_qt_defines(${name})
endfunction()

# tarvik_test(<name> [PLAIN] SOURCES ... DEPS ...) — one GoogleTest program, registered with CTest.
# Tests get a main() that runs a QCoreApplication; PLAIN tests (the daemon's) get GoogleTest's own.
function(tarvik_test name)
  cmake_parse_arguments(ARG "PLAIN" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest)
  if(ARG_PLAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE tarvik_test_main)
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  tarvik_warnings(${name})
  tarvik_qt_defines(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 120)
endfunction()
