# kw_layer(<target> FOLDER <folder> SOURCES <file>... [LINKS <target>...])
#
# One static library per folder of the tree. Headers are included by their
# path from the project root ("data/CustomerRecord.h"), but a target sees only
# its own folder and the folders of the targets it links: each folder is
# offered through a view directory of its own in the build tree, and include
# directories travel up the links only. An include from a lower layer into a
# higher one therefore fails to compile.
function(kw_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "FOLDER" "SOURCES;LINKS")
  add_library(${target} STATIC ${L_SOURCES})
  set(view ${PROJECT_BINARY_DIR}/layers/${L_FOLDER})
  get_filename_component(parent ${view}/${L_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${L_FOLDER} ${view}/${L_FOLDER} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${view})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()
