/*
 * Lists the files that make up an installation: fixed startup names, the entries in use in the
 * file table, and the billing-center files when they exist. Each DOS name is resolved to a Linux
 * path and passed through a Collector, which drops paths already listed. The empty string it then
 * returns also keeps a shared file from being listed twice for locking. Absent files stay in the
 * list, marked as not present.
 */
#include "tools/kwbackup/InstallationFiles.h"

#include <cctype>
#include <filesystem>
#include <set>

#include "indexkit/IndexKitFormat.h"

namespace kw::kwbackup {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStartupFiles[] = {"Kw1.Mas", "Kw2.Mas", "KwB1.Mas", "KW3.MAS"};
constexpr const char* kBillingCenterFiles[] = {"Kwc3.Mas", "Kwc3.Idx", "Kwc3.Map"};

// The drive letter of a DOS name, the current drive when it names none.
char DriveOf(const installation::Installation& inst, const std::string& dosName) {
    // "d:Cust.dat" gives D, while "Cust.dat" gives the current drive.
    if (dosName.size() >= 2 && dosName[1] == ':')
        return static_cast<char>(std::toupper(static_cast<unsigned char>(dosName[0])));
    return inst.Fs().CurrentDrive();
}

// A key for comparing paths by their text: in folder /w, "a/../b" becomes /w/b. Links are not
// followed.
std::string Normal(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

class Collector {
  public:
    explicit Collector(const installation::Installation& inst) : inst_(inst) {}

    // Adds the file of a DOS name; its Linux path, or "" when it was added before.
    std::string Add(const std::string& dosName) {
        const std::string path = inst_.Resolve(dosName);
        // The first DOS name that leads to a path wins, and its drive is the one recorded.
        if (!seen_.insert(Normal(path)).second) return "";
        InstallationFile file;
        file.drive = DriveOf(inst_, dosName);
        file.path = path;
        // Taken from the resolved path, so it has the spelling found there and not that of the DOS
        // name.
        file.name = fs::path(path).filename().string();
        std::error_code ec;
        // A folder or a path that cannot be examined counts as not present.
        file.present = fs::is_regular_file(path, ec);
        set_.files.push_back(std::move(file));
        return path;
    }

    InstallationFileSet& Set() { return set_; }

  private:
    const installation::Installation& inst_;
    std::set<std::string> seen_;
    InstallationFileSet set_;
};

}  // namespace

InstallationFileSet FilesOfInstallation(const installation::Installation& inst) {
    Collector collect(inst);
    for (const char* name : kStartupFiles) collect.Add(name);
    for (int entry = 1; entry <= data::FileTable::kEntries; ++entry) {
        if (!inst.InUse(entry)) continue;
        const data::FilePaths paths = inst.Paths(entry);
        if (paths.DataPath.empty()) continue;
        // An entry that shares its data file with an earlier one adds no second lock, but its
        // index is still looked at, as that may be its own.
        if (const std::string data = collect.Add(paths.DataPath); !data.empty())
            collect.Set().dataFiles.push_back(data);
        if (paths.IndexPath.empty()) continue;
        const std::string node = collect.Add(paths.IndexPath);
        const std::string map = collect.Add(indexkit::MapNameFor(paths.IndexPath));
        if (!node.empty()) collect.Set().indexes.push_back({node, map});
    }
    // The billing-center files live on the customer file's drive.
    const data::FilePaths customers = inst.Paths(1);
    // "D:Cust.dat" gives the prefix "D:"; a name without a drive gives none, and the current drive
    // is used.
    const std::string drive = customers.DataPath.size() >= 2 && customers.DataPath[1] == ':'
                                  ? customers.DataPath.substr(0, 2)
                                  : "";
    // The data file alone decides. Once it exists, its two index files are listed even if absent,
    // so they show up as missing.
    if (inst.Fs().Exists(drive + kBillingCenterFiles[0])) {
        const std::string data = collect.Add(drive + kBillingCenterFiles[0]);
        const std::string node = collect.Add(drive + kBillingCenterFiles[1]);
        const std::string map = collect.Add(drive + kBillingCenterFiles[2]);
        if (!data.empty()) {
            collect.Set().dataFiles.push_back(data);
            collect.Set().billingCenterData = data;
        }
        if (!node.empty()) collect.Set().indexes.push_back({node, map});
    }
    return std::move(collect.Set());
}

bool DriveIsInstallationFolder(const installation::Installation& inst, char drive) {
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a link to the working folder
    // counts as the same; an error gives false.
    return fs::equivalent(inst.Fs().DriveDirectory(drive), inst.Fs().WorkingDirectory(), ec);
}

}  // namespace kw::kwbackup
