#pragma once
// kwidx recover FILE.IDX [--discard]: puts an index back as it was before a
// command that was cut short (a killed program, a workstation switched off),
// from the unfinished journal in its lock folder, holding the index lock as
// the kit does. --discard drops a journal that no longer matches the files
// (the index is left as it is, for kwidx check and a rebuild).
#include <string>
#include <vector>

namespace kw::kwidx {

// Exit status: 0 put back or nothing to do, 1 the journal no longer matches
// (the index is damaged), 2 the files, the journal or the lock cannot be used.
int Recover(const std::string& nodePath, const std::string& mapPath,
            const std::vector<std::string>& options);

}  // namespace kw::kwidx
