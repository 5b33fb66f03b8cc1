# Build rules shared by every module. A module is a folder whose *.cpp files
# form one library; its tests/, fuzz/ and bench/ folders are picked up here, so
# adding a file never needs an edit of the build.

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

# velmora_module(<target> [QT] [LIBS <libs...>])
# Builds the *.cpp of the current folder into a static library.
function(velmora_module target)
  cmake_parse_arguments(M "QT" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(M_QT)
    # Headers too, so moc sees a new Q_OBJECT header without a fresh build tree.
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(NOT srcs)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${srcs} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${target} PUBLIC ${M_LIBS})
  if(M_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# velmora_window_library(<target> [SOURCES <extra...>] LIBS <libs...>)
# The windows of one program as a library, so its tests drive the same code as
# the program. Headers are listed too, so moc sees a new Q_OBJECT header
# without a fresh build tree; .qrc files among the SOURCES are compiled in.
function(velmora_window_library target)
  cmake_parse_arguments(W "" "" "SOURCES;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${srcs} ${W_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${target} PUBLIC ${W_LIBS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
endfunction()

# velmora_program(<name> <sources...> LIBS <libs...>): one of the two programs.
function(velmora_program name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES AUTORCC ON)
endfunction()

# velmora_beside_program(<program> <file>): copies a file beside the built
# program, and again whenever the file changes (a copy made only when the
# program links would go stale).
function(velmora_beside_program program file)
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

# velmora_tests(<target> [QT] [LIBS <libs...>] [TIMEOUT <s>])
# One test program from tests/*.cpp. QT test programs bring their own main()
# (tests/main.cpp) that creates the QApplication offscreen.
function(velmora_tests target)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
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

# velmora_fuzzers(LIBS <libs...>): one libFuzzer program per fuzz/*.cpp.
function(velmora_fuzzers)
  if(NOT VELMORA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src ${srcs})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_compile_options(fuzz_${name} PRIVATE ${VELMORA_WARNINGS})
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY VELMORA_FUZZ_TARGETS fuzz_${name})
  endforeach()
endfunction()

# velmora_benchmarks(LIBS <libs...>): one Google Benchmark program per bench/*.cpp.
function(velmora_benchmarks)
  if(NOT VELMORA_BENCH OR VELMORA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(B "QT" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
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
