# sandbox_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
# Libraries are linked whole so that self-registering types are never dropped.
function(sandbox_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PUBLIC SANDBOX_ASSETS_DIR="${SANDBOX_ASSETS_DIR}")
  # Our own libraries are always linked whole, here too, so every mention of one carries the
  # same link feature.
  foreach(dep ${ARG_DEPS})
    get_property(ours GLOBAL PROPERTY SANDBOX_LIBRARIES)
    if(dep IN_LIST ours)
      target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SANDBOX_LIBRARIES ${name})
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# sandbox_link(TARGET LIBS...): link game libraries whole into an executable.
function(sandbox_link target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# sandbox_test(NAME DIR LIBS...): one GoogleTest executable of every .cpp under DIR.
function(sandbox_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  sandbox_link(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy"
    DISCOVERY_TIMEOUT 60)
endfunction()
