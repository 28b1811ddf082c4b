#include "indexkit/IndexKitRecovery.h"

#include <optional>

namespace kw::indexkit {
using platform::BlockFile;

namespace {

// The index files that exist, opened read-write (read-only: inspection only).
struct OpenedFiles {
    std::optional<BlockFile> node, header;
    std::string problem;  // a file that exists but cannot be opened

    OpenedFiles(const std::string& nodePath, const std::string& mapPath, BlockFile::Mode mode,
                platform::WriteFaults* faults) {
        Open(nodePath, mode, faults, node);
        Open(mapPath, mode, faults, header);
    }
    IndexFiles Files() { return IndexFiles{node ? &*node : nullptr, header ? &*header : nullptr}; }

  private:
    void Open(const std::string& path, BlockFile::Mode mode, platform::WriteFaults* faults,
              std::optional<BlockFile>& out) {
        if (!BlockFile::Exists(path)) return;
        auto opened = BlockFile::Open(path, mode);
        if (!opened) {
            problem = opened.message();
            return;
        }
        out = std::move(*opened);
        out->SetFaults(faults);
    }
};

RecoveryReport Report(RecoveryOutcome outcome, std::size_t blocks, std::string detail = {}) {
    return RecoveryReport{outcome, blocks, std::move(detail)};
}

}  // namespace

RecoveryReport RecoverIndex(Journal& journal, const std::string& nodePath,
                            const std::string& mapPath, const RecoveryOptions& options) {
    journal.SetFaults(options.faults);
    auto unfinished = journal.Unfinished();
    if (!unfinished) return Report(RecoveryOutcome::Failed, 0, unfinished.message());
    if (!*unfinished) return Report(RecoveryOutcome::Nothing, 0);
    auto read = journal.ReadImage();
    if (!read) return Report(RecoveryOutcome::Failed, 0, read.message());
    if (!*read) {
        // Cut short while it was written, before the index was touched.
        if (auto s = journal.MarkDone(options.sync); !s)
            return Report(RecoveryOutcome::Failed, 0, s.message());
        return Report(RecoveryOutcome::Nothing, 0);
    }
    const JournalImage& image = **read;
    const std::size_t blocks = image.blocks.size();
    RecoveryOutcome outcome = RecoveryOutcome::PutBack;
    if (!options.discard) {
        OpenedFiles opened(nodePath, mapPath, BlockFile::Mode::ReadWrite, options.faults);
        if (!opened.problem.empty()) return Report(RecoveryOutcome::Failed, blocks, opened.problem);
        IndexFiles files = opened.Files();
        // A change made with its nodes stands once they are all in place: its
        // header file is written again from the journal.
        const bool made = image.madeWithNodes && JournalNodesInPlace(image, files);
        if (made) {
            if (auto s = WriteNewImages(image, files); !s)
                return Report(RecoveryOutcome::Failed, blocks, s.message());
            outcome = RecoveryOutcome::Finished;
        } else {
            if (std::string m = JournalMismatch(image, files); !m.empty())
                return Report(RecoveryOutcome::Mismatch, blocks, m);
            if (auto s = PutBackOldImages(image, files); !s)
                return Report(RecoveryOutcome::Failed, blocks, s.message());
            // Files the interrupted command was making did not exist before it.
            if (auto s = RemoveMadeFiles(image, files, nodePath, mapPath); !s)
                return Report(RecoveryOutcome::Failed, blocks, s.message());
        }
        if (options.sync) {
            for (BlockFile* f : {files.node, files.header}) {
                if (!f || !f->IsOpen()) continue;
                if (auto s = f->Sync(); !s)
                    return Report(RecoveryOutcome::Failed, blocks, s.message());
            }
        }
    }
    if (auto s = journal.MarkDone(options.sync); !s)
        return Report(RecoveryOutcome::Failed, blocks, s.message());
    // Both files on the disk: the next change need carry none of the stack.
    if (options.sync && !options.discard) {
        if (auto s = journal.MarkWholeStackOnDisk(true); !s)
            return Report(RecoveryOutcome::Failed, blocks, s.message());
    }
    return Report(outcome, blocks);
}

JournalInspection InspectJournal(const std::string& nodePath, const std::string& mapPath) {
    JournalInspection inspection;
    Journal journal(Journal::PathFor(nodePath));
    auto unfinished = journal.Unfinished();
    if (!unfinished || !*unfinished) return inspection;
    auto read = journal.ReadImage();
    if (!read || !*read) return inspection;
    const JournalImage* image = &**read;
    inspection.unfinished = true;
    inspection.blocks = image->blocks.size();
    OpenedFiles opened(nodePath, mapPath, BlockFile::Mode::ReadOnly, nullptr);
    // A command cut short before it wrote anything into the index (the
    // header, which it writes first, still as it was) left nothing to put back.
    if (opened.problem.empty() && !JournalTouchedFiles(*image, opened.Files()))
        return JournalInspection{};
    if (opened.problem.empty() && image->madeWithNodes &&
        JournalNodesInPlace(*image, opened.Files())) {
        inspection.made = true;
        return inspection;
    }
    inspection.mismatch =
        opened.problem.empty() ? JournalMismatch(*image, opened.Files()) : opened.problem;
    return inspection;
}

}  // namespace kw::indexkit
