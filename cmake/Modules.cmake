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
  set(own_deps "")
  foreach(dep ${ARG_DEPS})
    get_property(ours GLOBAL PROPERTY SANDBOX_LIBRARIES)
    if(dep IN_LIST ours)
      target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
      list(APPEND own_deps ${dep})
    else()
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
  set_property(TARGET ${name} PROPERTY SANDBOX_DEPS "${own_deps}")
  set_property(GLOBAL APPEND PROPERTY SANDBOX_LIBRARIES ${name})
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# sandbox_link(TARGET LIBS...): link our libraries whole into an executable. The list is
# widened to everything the libraries depend on and put in dependency order (dependents
# first), so no library has to be repeated: a whole archive named twice defines everything twice.
function(sandbox_link target)
  set(closure "")
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST closure OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND closure ${lib})
    get_property(deps TARGET ${lib} PROPERTY SANDBOX_DEPS)
    list(APPEND pending ${deps})
  endwhile()
  # Libraries are defined after what they depend on, so the reverse definition order is a
  # dependency order.
  get_property(all GLOBAL PROPERTY SANDBOX_LIBRARIES)
  list(REVERSE all)
  foreach(lib ${all})
    if(lib IN_LIST closure)
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    endif()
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
