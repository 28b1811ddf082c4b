#pragma once
// The version of the project and the commit the executables were built from
// (filled in at build time).
namespace kw::base {

const char* ProjectVersion();
// The abbreviated commit, "-dirty" after it when the tree had changes;
// "unknown" for a build outside a git checkout.
const char* SourceCommit();

}  // namespace kw::base
