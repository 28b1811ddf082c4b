# Writes the source file that tells the programs the project version and the
# commit they were built from. Run at every build (cmake -P); the file is
# rewritten only when its text changes, so an unchanged commit rebuilds nothing.
# In: OUTPUT (file to write), VERSION, SOURCE_DIR, COMMIT (optional: given
# instead of asking git, e.g. for a build from a source archive).
if(NOT COMMIT)
  execute_process(
    COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12 --exclude=*
    OUTPUT_VARIABLE COMMIT
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE git_result)
  if(NOT git_result EQUAL 0 OR COMMIT STREQUAL "")
    set(COMMIT "unknown")
  endif()
endif()
set(text "// Written by cmake/WriteVersion.cmake at build time.
#include \"base/ProgramVersion.h\"

namespace kw::base {

const char* ProjectVersion() { return \"${VERSION}\"; }
const char* SourceCommit() { return \"${COMMIT}\"; }

}  // namespace kw::base
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
