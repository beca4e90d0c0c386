# tools/data_folder: writes the smallest data folder the program starts with.
# It writes through the record model and the program's own container and
# content file writers, so it links the program's libraries only: the test
# support library (GoogleTest) stays out, and configuring fails if it ever
# comes back, directly or through another library.
# The sample stage's records are built by one library that the tool and the
# tests' fixture share (tools/data_folder/sample_stage.h).
add_library(kex_sample_stage STATIC ${CMAKE_SOURCE_DIR}/tools/data_folder/sample_stage.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/fighters_moves.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/sample_stage_objects.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/sample_stage_play.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/sample_robots.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/survival_sample.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/world_tour.cpp)
target_include_directories(kex_sample_stage PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(kex_sample_stage PUBLIC kex_metagame)
# The tool's families, one file each (tools/data_folder/make_data_folder.cpp
# lists them).
add_executable(kex_make_data_folder ${CMAKE_SOURCE_DIR}/tools/data_folder/make_data_folder.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/folder_contents.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/record_dependencies.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/folder_writer.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/configuration.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/global_assets_content.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_nodes.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts_front_end.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts_character_select.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts_menus.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts_results.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts_survival.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts_online.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts_credits.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts_set_up.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/gui_layouts_overlays.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/hud.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/fonts.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/texts.cpp
                                    ${CMAKE_SOURCE_DIR}/tools/data_folder/video.cpp)
target_link_libraries(kex_make_data_folder PRIVATE kex_sample_stage kex_metagame kex_revision)
# The decor stage's records come from one library that the tool and the
# decor's tests share (tools/data_folder/decor_stage.h).
add_library(kex_decor_stage STATIC ${CMAKE_SOURCE_DIR}/tools/data_folder/decor_stage.cpp)
target_include_directories(kex_decor_stage PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(kex_decor_stage PUBLIC kex_metagame)
target_link_libraries(kex_make_data_folder PRIVATE kex_decor_stage)

# Fails when `target` links, at any depth, a library named in `forbidden`.
function(kex_forbid_linked_libraries target)
  set(forbidden ${ARGN})
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    set(linked)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libraries ${current} ${property})
      if(libraries)
        list(APPEND linked ${libraries})
      endif()
    endforeach()
    foreach(library ${linked})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
      if(library IN_LIST forbidden)
        message(FATAL_ERROR "${target} links ${library} (through ${current}): "
                            "a tool the program's users run links the program's libraries only")
      endif()
      list(APPEND pending ${library})
    endforeach()
  endwhile()
endfunction()
kex_forbid_linked_libraries(kex_make_data_folder kex_test_support GTest::gtest GTest::gmock GTest::gtest_main GTest::GTest GTest::Main)

# The sample game's content: textures painted by code, the fighters, the
# enemies, the story stages and the training arena. The tool writes it and
# the tests that play the sample game build the same records.
file(GLOB KEX_SAMPLE_GAME_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tools/data_folder/textures*.cpp
     ${CMAKE_SOURCE_DIR}/tools/data_folder/fighters*.cpp
     ${CMAKE_SOURCE_DIR}/tools/data_folder/enemies*.cpp
     ${CMAKE_SOURCE_DIR}/tools/data_folder/levels*.cpp
     ${CMAKE_SOURCE_DIR}/tools/data_folder/training*.cpp)
add_library(kex_sample_game STATIC ${KEX_SAMPLE_GAME_SOURCES})
target_include_directories(kex_sample_game PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(kex_sample_game PUBLIC kex_sample_stage kex_metagame)
target_link_libraries(kex_make_data_folder PRIVATE kex_sample_game)

# The sample sound banks hold every sound name the program posts: a build
# step reads them from the program's sources (cmake/program_sound_names.cmake)
# and the banks' writer includes the list (tools/data_folder/sound_banks.h).
file(GLOB_RECURSE KEX_PROGRAM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(KEX_PROGRAM_SOUND_NAMES ${CMAKE_BINARY_DIR}/generated/program_sound_names.inc)
add_custom_command(OUTPUT ${KEX_PROGRAM_SOUND_NAMES}
                   COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -DOUT=${KEX_PROGRAM_SOUND_NAMES}
                           -P ${CMAKE_SOURCE_DIR}/cmake/program_sound_names.cmake
                   DEPENDS ${KEX_PROGRAM_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/program_sound_names.cmake
                   COMMENT "Reading the sound names the program posts")
add_library(kex_sample_sounds STATIC ${CMAKE_SOURCE_DIR}/tools/data_folder/sound_banks.cpp
                                     ${CMAKE_SOURCE_DIR}/tools/data_folder/sound_banks_synth.cpp
                                     ${KEX_PROGRAM_SOUND_NAMES})
target_include_directories(kex_sample_sounds PUBLIC ${CMAKE_SOURCE_DIR}/tools PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(kex_sample_sounds PUBLIC kex_metagame)
target_link_libraries(kex_make_data_folder PRIVATE kex_sample_sounds)
