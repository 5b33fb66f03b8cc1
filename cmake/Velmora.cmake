# Build rules shared by every module. A module is a folder whose *.cpp files
# form one library, with its tests in tests/, its fuzz targets in fuzz/ and its
# benchmarks in bench/. Each rule names its files: configure stops on a named
# file that is missing and on a *.cpp that no rule names, so a file lost from
# the tree, or added and never built, stops the build instead of silently
# taking its tests with it. So do a resource named in a .qrc and a file placed
# beside a program that are missing.

# GCC 12 flags designated initializers that leave defaulted members out; that is their point.
set(VELMORA_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(VELMORA_WERROR)
  list(APPEND VELMORA_WARNINGS -Werror)
endif()

if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang (CXX=clang++-14)")
  endif()
  # Every library is instrumented for coverage; only the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Where the shared data beside the project lies (real captures and the like).
set(VELMORA_SHARED_DIR "${PROJECT_SOURCE_DIR}/../shared" CACHE PATH "Folder with the shared captures")

# velmora_named_files(<out-var> <folder> <files...>)
# The files, relative to `folder`, as full paths. Stops configure when one of
# them is missing; velmora_check_every_file_named later stops it for a file
# that no rule names.
function(velmora_named_files out folder)
  set(named)
  foreach(file ${ARGN})
    set(path ${folder}/${file})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${path} is named in ${CMAKE_CURRENT_LIST_FILE} but missing")
    endif()
    list(APPEND named ${path})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VELMORA_NAMED_FILES ${named})
  set(${out} ${named} PARENT_SCOPE)
endfunction()

# velmora_processed_folders(<out-var> <folder>): the folder and every folder
# below it whose CMakeLists.txt this configure reads.
function(velmora_processed_folders out folder)
  set(all ${folder})
  get_property(subs DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subs})
    velmora_processed_folders(more ${sub})
    list(APPEND all ${more})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# velmora_left_out(<folder>): a folder with a CMakeLists.txt that this build
# leaves out on purpose (the windows in a build without the GUI); the files
# below it are not asked for.
function(velmora_left_out folder)
  get_filename_component(path ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT EXISTS ${path}/CMakeLists.txt)
    message(FATAL_ERROR "${path}, left out in ${CMAKE_CURRENT_LIST_FILE}, has no CMakeLists.txt")
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_LEFT_OUT ${path})
endfunction()

# velmora_check_every_file_named(): after every rule, stops configure for each
# *.cpp that no rule names. A file belongs to the nearest folder above it
# with a CMakeLists.txt. A folder that no add_subdirectory reads builds none
# of its files, so they stop configure too, unless the build leaves that
# folder out on purpose (velmora_left_out). Below the top folder, where build
# trees lie, only the folders with a CMakeLists.txt of their own are searched.
function(velmora_check_every_file_named)
  get_property(named GLOBAL PROPERTY VELMORA_NAMED_FILES)
  get_property(leftOut GLOBAL PROPERTY VELMORA_LEFT_OUT)
  velmora_processed_folders(folders ${PROJECT_SOURCE_DIR})
  # CONFIGURE_DEPENDS: a file or folder added later runs this check again.
  file(GLOB present CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*.cpp)
  file(GLOB tops CONFIGURE_DEPENDS LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/*)
  foreach(top ${tops})
    if(IS_DIRECTORY ${top} AND EXISTS ${top}/CMakeLists.txt)
      file(GLOB_RECURSE below CONFIGURE_DEPENDS ${top}/*.cpp)
      list(APPEND present ${below})
    endif()
  endforeach()
  set(unnamed "")
  foreach(path ${present})
    string(FIND "${path}" "${PROJECT_BINARY_DIR}/" inBuild)
    if(inBuild EQUAL 0)
      continue()
    endif()
    get_filename_component(owner ${path} DIRECTORY)
    while(NOT EXISTS ${owner}/CMakeLists.txt)
      get_filename_component(owner ${owner} DIRECTORY)
    endwhile()
    file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${path})
    if(owner IN_LIST folders)
      if(NOT path IN_LIST named)
        string(APPEND unnamed "\n  ${shown}: name it in ${owner}/CMakeLists.txt")
      endif()
      continue()
    endif()
    set(wanted TRUE)
    foreach(out ${leftOut})
      string(FIND "${path}" "${out}/" under)
      if(under EQUAL 0)
        set(wanted FALSE)
      endif()
    endforeach()
    if(wanted)
      get_filename_component(parent ${owner} DIRECTORY)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${owner})
      string(APPEND unnamed
        "\n  ${shown}: no add_subdirectory reads ${folder}; name it in ${parent}/CMakeLists.txt")
    endif()
  endforeach()
  if(unnamed)
    message(FATAL_ERROR "built by no rule:${unnamed}")
  endif()
endfunction()

# velmora_check_qrc(<qrc>): stops configure when the resource list, or a file
# it names, is missing.
function(velmora_check_qrc qrc)
  if(NOT EXISTS ${qrc})
    message(FATAL_ERROR "${qrc} is named in ${CMAKE_CURRENT_LIST_FILE} but missing")
  endif()
  get_filename_component(dir ${qrc} DIRECTORY)
  file(READ ${qrc} text)
  string(REGEX MATCHALL "<file[^>]*>[^<]+</file>" entries "${text}")
  foreach(entry ${entries})
    string(REGEX REPLACE "<file[^>]*>([^<]+)</file>" "\\1" file "${entry}")
    string(STRIP "${file}" file)
    if(NOT EXISTS ${dir}/${file})
      message(FATAL_ERROR "${dir}/${file}, named in ${qrc}, is missing")
    endif()
  endforeach()
endfunction()

# velmora_module(<target> [QT] SOURCES <files...> [LIBS <libs...>])
# The named *.cpp of the current folder as a static library.
function(velmora_module target)
  cmake_parse_arguments(M "QT" "" "SOURCES;LIBS" ${ARGN})
  if(NOT M_SOURCES)
    message(FATAL_ERROR "velmora_module(${target}) in ${CMAKE_CURRENT_LIST_FILE} names no SOURCES")
  endif()
  velmora_named_files(srcs ${CMAKE_CURRENT_SOURCE_DIR} ${M_SOURCES})
  if(M_QT)
    # Headers too, so moc sees a Q_OBJECT header that has no .cpp of its name.
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${target} STATIC ${srcs} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${target} PUBLIC ${M_LIBS})
  if(M_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# velmora_window_library(<target> SOURCES <files...> RESOURCES <qrc...> LIBS <libs...>)
# The windows of one program as a library, so its tests drive the same code as
# the program. Headers are listed too, so moc sees every Q_OBJECT header; the
# resource lists are compiled in.
function(velmora_window_library target)
  cmake_parse_arguments(W "" "" "SOURCES;RESOURCES;LIBS" ${ARGN})
  velmora_named_files(srcs ${CMAKE_CURRENT_SOURCE_DIR} ${W_SOURCES})
  foreach(qrc ${W_RESOURCES})
    velmora_check_qrc(${qrc})
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${srcs} ${headers} ${W_RESOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${target} PUBLIC ${W_LIBS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
endfunction()

# velmora_program(<name> SOURCES <files...> [RESOURCES <qrc...>] LIBS <libs...>)
# A program over a window library, from files of the current folder (the
# programs' own lie in app/).
function(velmora_program name)
  cmake_parse_arguments(P "" "" "SOURCES;RESOURCES;LIBS" ${ARGN})
  velmora_named_files(srcs ${CMAKE_CURRENT_SOURCE_DIR} ${P_SOURCES})
  foreach(qrc ${P_RESOURCES})
    velmora_check_qrc(${qrc})
  endforeach()
  add_executable(${name} ${srcs} ${P_RESOURCES})
  target_compile_options(${name} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES AUTORCC ON)
endfunction()

# velmora_tool(<name> SOURCES <files...> LIBS <libs...>): a program of tools/.
function(velmora_tool name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  velmora_named_files(srcs ${CMAKE_CURRENT_SOURCE_DIR} ${T_SOURCES})
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
endfunction()

# velmora_beside_program(<program> <file>): copies a file beside the built
# program, and again whenever the file changes (a copy made only when the
# program links would go stale). A missing file stops configure.
function(velmora_beside_program program file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file}, placed beside ${program} in ${CMAKE_CURRENT_LIST_FILE}, is missing")
  endif()
  get_filename_component(name ${file} NAME)
  get_target_property(dir ${program} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    get_target_property(dir ${program} BINARY_DIR)
  endif()
  add_custom_command(OUTPUT ${dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${dir}/${name}
    DEPENDS ${file} VERBATIM)
  add_custom_target(${program}_beside_${name} ALL DEPENDS ${dir}/${name})
  add_dependencies(${program} ${program}_beside_${name})
endfunction()

# velmora_tests(<target> [QT] SOURCES <files...> [LIBS <libs...>] [TIMEOUT <s>])
# One test program from the named files of tests/. QT test programs bring
# their own main() (tests/main.cpp) that creates the QApplication offscreen.
# The files are checked also where the tests are not built.
function(velmora_tests target)
  cmake_parse_arguments(T "QT" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    message(FATAL_ERROR "velmora_tests(${target}) in ${CMAKE_CURRENT_LIST_FILE} names no SOURCES")
  endif()
  velmora_named_files(srcs ${CMAKE_CURRENT_SOURCE_DIR}/tests ${T_SOURCES})
  if(NOT VELMORA_TESTS)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${target} ${srcs})
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_SHARED_DIR="${VELMORA_SHARED_DIR}"
    VELMORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  if(T_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# velmora_fuzzers(SOURCES <files...> LIBS <libs...>): one libFuzzer program
# fuzz_<name> per named file of fuzz/. The files are checked also where the
# fuzz targets are not built.
function(velmora_fuzzers)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  velmora_named_files(srcs ${CMAKE_CURRENT_SOURCE_DIR}/fuzz ${F_SOURCES})
  if(NOT VELMORA_FUZZ)
    return()
  endif()
  foreach(src ${srcs})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_compile_options(fuzz_${name} PRIVATE ${VELMORA_WARNINGS})
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY VELMORA_FUZZ_TARGETS fuzz_${name})
  endforeach()
endfunction()

# velmora_benchmarks([QT] SOURCES <files...> LIBS <libs...>): one Google
# Benchmark program bench_<name> per named file of bench/. The files are
# checked also where the benchmarks are not built.
function(velmora_benchmarks)
  cmake_parse_arguments(B "QT" "" "SOURCES;LIBS" ${ARGN})
  velmora_named_files(srcs ${CMAKE_CURRENT_SOURCE_DIR}/bench ${B_SOURCES})
  if(NOT VELMORA_BENCH OR VELMORA_FUZZ)
    return()
  endif()
  foreach(src ${srcs})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} ${src})
    target_compile_options(bench_${name} PRIVATE ${VELMORA_WARNINGS})
    target_link_libraries(bench_${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
    if(B_QT)
      set_target_properties(bench_${name} PROPERTIES AUTOMOC ON)
    endif()
  endforeach()
endfunction()
