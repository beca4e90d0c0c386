# Script mode (cmake -P), run as a test: the lowest layer, src/core, includes
# nothing from the layers above it (platform, schema, render, gameplay, gui,
# the program). Core reaches them only through handlers the program installs
# at start-up. The record model's headers under persistence/ are the one
# exception, as every value record of core declares itself with them.
file(GLOB_RECURSE core_files ${SOURCE_DIR}/src/core/*.h ${SOURCE_DIR}/src/core/*.cpp)
set(violations "")
foreach(file ${core_files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"(platform|schema|render|gameplay|gui|_VuvoViduVer)/")
  foreach(line ${lines})
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    string(APPEND violations "  ${relative}: ${line}\n")
  endforeach()
endforeach()
if(NOT violations STREQUAL "")
  message(FATAL_ERROR "src/core includes higher layers:\n${violations}")
endif()
