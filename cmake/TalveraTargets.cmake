# talvera_test(NAME SOURCES ... LIBS ... [ENV VAR=VALUE ...] [SERIAL])
# One GoogleTest program; each test case runs as its own CTest test, so a crash or a hung
# window in one case cannot take the others with it. The whole CTest run happens under
# one Xvfb server (scripts/test.sh), so cases that open windows simply find a display.
function(talvera_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS;ENV" ${ARGN})
  if(TALVERA_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  # Test code is compiled without optimisation: the mocks compile several times faster, and
  # the code under test is in the (optimised) libraries.
  target_compile_options(${name} PRIVATE -O0)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  set(props TIMEOUT 120)
  if(T_ENV)
    # One ENVIRONMENT value holding every VAR=VALUE; its list separators are escaped so the
    # property list keeps its pairs.
    string(REPLACE ";" "\\;" env "${T_ENV}")
    list(APPEND props ENVIRONMENT "${env}")
  endif()
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES ${props})
endfunction()

# talvera_fuzz(NAME SOURCES ... LIBS ... [SECONDS n] [CORPUS dir ...])
# A libFuzzer target, built only in the fuzz build (clang, TALVERA_FUZZ=ON), where it is also
# registered as a CTest test that fuzzes for a short, fixed time. `fuzzers` builds them all.
# The run starts from every CORPUS folder (the seeds kept in the source tree) and writes what it
# finds only into its own corpus folder in the build tree: libFuzzer adds new inputs to the
# first folder it is given.
function(talvera_fuzz name)
  cmake_parse_arguments(F "" "SECONDS" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(NOT TALVERA_FUZZ)
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 30)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${name})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  file(MAKE_DIRECTORY ${workdir})
  set(seed_dirs ${workdir})
  if(F_CORPUS)
    list(APPEND seed_dirs ${F_CORPUS})
  endif()
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${F_SECONDS} -timeout=10 -rss_limit_mb=2048 ${seed_dirs})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# talvera_embed(INPUT file OUTPUT file.cpp HEADER dir/Name.h SYMBOL kName)
# Compiles a file made at build time into a program: OUTPUT holds its bytes as SYMBOL, declared
# in HEADER (cmake/EmbedFile.cmake writes it). Add OUTPUT to the sources of a target here.
function(talvera_embed)
  cmake_parse_arguments(E "" "INPUT;OUTPUT;HEADER;SYMBOL" "" ${ARGN})
  add_custom_command(OUTPUT ${E_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${E_INPUT} -DOUTPUT=${E_OUTPUT} -DHEADER=${E_HEADER} -DSYMBOL=${E_SYMBOL}
      -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${E_INPUT} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake)
endfunction()

# talvera_stage(TARGET name [AS file-name]): copy a built program into the install folder.
function(talvera_stage target)
  cmake_parse_arguments(S "" "AS" "" ${ARGN})
  if(NOT S_AS)
    set(S_AS $<TARGET_FILE_NAME:${target}>)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${TALVERA_STAGE_DIR}/${S_AS})
endfunction()
