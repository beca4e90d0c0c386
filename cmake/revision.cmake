# The build revision is embedded into the program as the text resource
# "_Game.rev.txt" (see core/embedded_resources.h). The resource table is a
# generated source that is refreshed on every build, not only at configure
# time: one cheap git call, and the file is rewritten (and recompiled) only
# when the revision changed. Without git or a repository the table is empty
# and the program reports the missing revision at run time.
find_package(Git QUIET)

set(KEX_REVISION_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_resource_table.cpp)
add_custom_target(kex_revision_table
  COMMAND ${CMAKE_COMMAND}
          -DGIT_EXECUTABLE=${GIT_EXECUTABLE}
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DOUTPUT=${KEX_REVISION_SOURCE}
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_revision.cmake
  BYPRODUCTS ${KEX_REVISION_SOURCE}
  COMMENT "Embedding the build revision"
  VERBATIM)

# An object library, so that the table is linked into every program that
# names it whatever the order of the static libraries on the link line.
add_library(kex_revision OBJECT ${KEX_REVISION_SOURCE})
add_dependencies(kex_revision kex_revision_table)
target_include_directories(kex_revision PRIVATE ${CMAKE_SOURCE_DIR}/src)
