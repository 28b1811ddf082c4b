#pragma once
// An installation folder as the tools read it: the drive mapping of the
// settings, the file table of Kw1.Mas (decoded as the programs' start-up
// decodes it) and the paths of each entry.
#include <string>

#include "data/FileTable.h"
#include "platform/DosFileSystem.h"
#include "platform/Result.h"
#include "platform/Settings.h"

namespace kw::installation {

class Installation {
  public:
    // Reads Kw1.Mas of the working directory (the current drive). An error
    // names what is missing: the file, or how many items it holds.
    static platform::Result<Installation> Open(const platform::Settings& settings,
                                               const std::string& workingDir);

    platform::DosFileSystem& Fs() { return fs_; }
    const platform::DosFileSystem& Fs() const { return fs_; }
    const data::FileTable& Table() const { return table_; }

    // The first entry in use whose record length its record module does not
    // take ("" when none): the tools refuse to run on it (status 1).
    std::string RecordLengthProblem() const;
    // Whether entry 1-20 is in use: its record length is above 0.
    bool InUse(int entry) const;
    // PrepareFileNames of the entry.
    data::FilePaths Paths(int entry) const;
    // The Linux path of a DOS name ("" for an empty name).
    std::string Resolve(const std::string& dosName) const { return fs_.Resolve(dosName); }

  private:
    Installation(platform::DosFileSystem fs, data::FileTable table)
        : fs_(std::move(fs)), table_(std::move(table)) {}

    platform::DosFileSystem fs_;
    data::FileTable table_;
};

// The whole content of a file given by its DOS name, or why it cannot be read.
platform::Result<std::string> ReadWholeFile(const platform::DosFileSystem& fs,
                                            const std::string& dosName);

}  // namespace kw::installation
