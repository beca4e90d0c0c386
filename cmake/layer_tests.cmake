# The layers call one way (cmake/layers.cmake): one test reads every include
# line of src/ and tests/, one reads every library's symbols.
add_test(NAME layers_include_only_lower_ones COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/check_layers.sh ${CMAKE_SOURCE_DIR})

include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)
set(layer_libraries "")
foreach(entry ${KEX_LAYERS})
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 folder)
  list(GET pair 1 rank)
  set(library kex_${folder})
  if(folder STREQUAL "_VuvoViduVer")
    set(library kex_metagame)
  endif()
  if(TARGET ${library})
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND layer_libraries "${rank}:$<TARGET_FILE:${library}>")
    endif()
  endif()
endforeach()
add_test(NAME layers_link_only_lower_ones
         COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/check_link_layers.sh ${CMAKE_NM} ${layer_libraries})
