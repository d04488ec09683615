# Common settings for every target of the project.

function(tarvik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override)
  if(TARVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Qt targets get the strict string and connection defines.
function(tarvik_qt_defines target)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER
    QT_NO_FOREACH
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS)
endfunction()

# Each library of the application exposes only its own folder, as "<folder>/...": the build tree
# holds an include folder per library with a single link to that library's sources. A library sees
# the headers of what it links and nothing else, so a header that reaches a higher layer fails to
# build.
function(tarvik_own_includes name)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(include_root "${PROJECT_BINARY_DIR}/include/${name}")
  file(MAKE_DIRECTORY "${include_root}")
  if(NOT EXISTS "${include_root}/${folder}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${include_root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC "${include_root}")
endfunction()

# tarvik_library(<name> SOURCES ... [DEPS ...]) — a static library of the application.
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tarvik_own_includes(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  tarvik_warnings(${name})
  tarvik_qt_defines(${name})
endfunction()

# tarvik_test(<name> [PLAIN|GUI|WIDGETS] [NO_LEAK_CHECK] [SERIAL] SOURCES ... DEPS ... [QML_MODULES ...]) — one GoogleTest
# program, registered with CTest. Tests get a main() that runs a QCoreApplication; GUI tests (QML,
# images, fonts) get one that runs a QGuiApplication on the offscreen platform; WIDGETS tests (of code
# that links Qt Widgets) the same with a QApplication; PLAIN tests (the daemon's) get GoogleTest's
# own. QML_MODULES are QML libraries the test loads (see tarvik_link_qml_modules). NO_LEAK_CHECK turns
# off the sanitizer build's leak check at the program's end (memory errors are still caught), for a
# program whose system libraries leave it in a state the check cannot walk; say why where it is used.
function(tarvik_test name)
  cmake_parse_arguments(ARG "PLAIN;GUI;WIDGETS;NO_LEAK_CHECK;SERIAL" "" "SOURCES;DEPS;QML_MODULES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest)
  if(ARG_QML_MODULES)
    tarvik_link_qml_modules(${name} ${ARG_QML_MODULES})
  endif()
  if(ARG_PLAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  elseif(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE tarvik_widgets_test_main)
  elseif(ARG_GUI)
    target_link_libraries(${name} PRIVATE tarvik_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE tarvik_test_main)
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  tarvik_warnings(${name})
  tarvik_qt_defines(${name})
  set(leak_check)
  if(ARG_NO_LEAK_CHECK AND TARVIK_SANITIZE)
    # The last of a flag's settings holds, so this overrides the detect_leaks=1 of scripts/test.
    set(leak_check ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
  # SERIAL tests (the whole program in its window, whose waits are real time) each count as half
  # of ctest's parallel level (TARVIK_TEST_JOBS), so that at most two of them run at once, beside
  # little else, and their waits are not starved; alone, they took most of the suite's time. Below
  # a level of 4 each counts as all of it and runs alone.
  set(serial)
  if(ARG_SERIAL)
    if(TARVIK_TEST_JOBS LESS 4)
      set(share ${TARVIK_TEST_JOBS})
    else()
      math(EXPR share "${TARVIK_TEST_JOBS} / 2")
    endif()
    if(share LESS 1)
      set(share 1)
    endif()
    set(serial PROCESSORS ${share})
  endif()
  # Each property takes one value here: the discovery script splits every list it is handed into
  # property names and values (CMake 3.25), which is why there is no second variable or test timeout
  # (scripts/test gives ctest the timeouts).
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${leak_check} ${serial})
endfunction()

# tarvik_qml_library(<name> URI <uri> [SOURCES ...] [QML_FILES ...] [RESOURCES ...] [DEPS ...]
#                    [QML_DEPENDENCIES ...])
# A static library that is one QML module: C++ types registered declaratively (QML_ELEMENT,
# QML_SINGLETON, ...), QML files compiled ahead of time by qmlcachegen, everything under
# "qrc:/qt/qml/<uri as a path>/". Programs that load the module link it with
# tarvik_link_qml_modules(), which also imports its static plugin. QML_DEPENDENCIES names the
# modules its files import, for the tools; they are not passed on to the files that import this
# module: each file imports what it names.
function(tarvik_qml_library name)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;DEPS;QML_DEPENDENCIES" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Gui Qml Quick QuickControls2)
  string(REPLACE "." "_" plugin_class "${ARG_URI}")
  set(plugin_class "${plugin_class}Plugin")
  string(REPLACE "." "/" module_path "${ARG_URI}")
  qt_add_library(${name} STATIC)
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/qml/${module_path}"
    PLUGIN_TARGET ${name}_plugin
    CLASS_NAME ${plugin_class}
    DEPENDENCIES ${ARG_QML_DEPENDENCIES}
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES})
  tarvik_own_includes(${name})
  # The generated type registrations include each header by its bare name.
  set(header_dirs "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(src IN LISTS ARG_SOURCES)
    if(src MATCHES "\\.h$")
      get_filename_component(dir "${src}" DIRECTORY)
      if(NOT IS_ABSOLUTE "${dir}")
        set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
      endif()
      list(APPEND header_dirs "${dir}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${name} PRIVATE ${header_dirs})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2)
  # Byte code only: Qt 6.4's compiled-to-C++ bindings spin forever on a lookup of a C++ singleton.
  set_target_properties(${name} PROPERTIES AUTOMOC ON TARVIK_QML_PLUGIN_CLASS "${plugin_class}"
    QT_QMLCACHEGEN_ARGUMENTS "--only-bytecode")
  tarvik_warnings(${name})
  tarvik_qt_defines(${name})
endfunction()

# tarvik_link_qml_modules(<target> <qml library>...) — links the QML modules into a program and
# imports their static plugins, so that "import Tarvik.Kit" and friends resolve.
# A library's QML modules that its own QML imports (its TARVIK_QML_MODULE_DEPS) come along.
function(tarvik_link_qml_modules target)
  set(lines "// Generated: the static QML plugins linked into this program.\n#include <QtQml/qqmlextensionplugin.h>\n")
  set(libs)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      get_target_property(module_deps ${lib} TARVIK_QML_MODULE_DEPS)
      if(module_deps)
        list(APPEND libs ${module_deps})
      endif()
    endif()
    list(APPEND libs ${lib})
  endforeach()
  list(REMOVE_DUPLICATES libs)
  foreach(lib IN LISTS libs)
    target_link_libraries(${target} PRIVATE ${lib} ${lib}_plugin)
    string(APPEND lines "Q_IMPORT_QML_PLUGIN($<TARGET_PROPERTY:${lib},TARVIK_QML_PLUGIN_CLASS>)\n")
  endforeach()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_qml_imports.cpp")
  file(GENERATE OUTPUT "${out}" CONTENT "${lines}")
  target_sources(${target} PRIVATE "${out}")
endfunction()

# tarvik_screen_library(<name> URI <uri> FUNCTION <fn> [SOURCES ...] [QML_FILES ...] [DEPS ...])
# The screens of one folder for `tarvik-screens`: a QML library (fixture QML and the C++ that
# fills it) with a function `void <fn>(tarvik::testing::ScreenRegistry&)` that adds them. The
# program links every such library and calls every such function; nothing else needs listing.
function(tarvik_screen_library name)
  cmake_parse_arguments(ARG "" "URI;FUNCTION" "SOURCES;QML_FILES;RESOURCES;DEPS" ${ARGN})
  tarvik_qml_library(${name} URI ${ARG_URI} SOURCES ${ARG_SOURCES} QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES} DEPS tarvik_qmltest ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TARVIK_SCREEN_LIBRARIES ${name})
  set_property(GLOBAL APPEND PROPERTY TARVIK_SCREEN_FUNCTIONS ${ARG_FUNCTION})
endfunction()
