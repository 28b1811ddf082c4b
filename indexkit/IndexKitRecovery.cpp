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
    // A record cut short while it was written is left marked done.
    auto settle = [&](RecoveryOutcome outcome, std::size_t blocks) {
        if (*unfinished) {
            if (auto s = journal.MarkDone(options.sync); !s)
                return Report(RecoveryOutcome::Failed, blocks, s.message());
        }
        return Report(outcome, blocks);
    };
    auto read = journal.ReadImage();
    if (!read) return Report(RecoveryOutcome::Failed, 0, read.message());
    // No whole record: cut short while it was written, before the index was touched.
    if (!*read) return settle(RecoveryOutcome::Nothing, 0);
    const JournalImage& image = **read;
    const std::size_t blocks = image.blocks.size();
    // A done record needs nothing, but for a change made with its nodes
    // whose header file lost what it wrote (power went: the header file is
    // not waited for), whatever its done mark says.
    if (image.done && !image.madeWithNodes) return settle(RecoveryOutcome::Nothing, blocks);
    if (options.discard && !image.done) return settle(RecoveryOutcome::PutBack, blocks);
    if (image.done) {
        // Looked at read-only first: a workstation that may only read the
        // index opens it as long as nothing is to be written.
        OpenedFiles seen(nodePath, mapPath, BlockFile::Mode::ReadOnly, nullptr);
        if (seen.problem.empty() && (!JournalInPlace(image, seen.Files(), kNodeFile) ||
                                     JournalInPlace(image, seen.Files(), kHeaderFile)))
            return settle(RecoveryOutcome::Nothing, blocks);
    }
    OpenedFiles opened(nodePath, mapPath, BlockFile::Mode::ReadWrite, options.faults);
    if (!opened.problem.empty()) return Report(RecoveryOutcome::Failed, blocks, opened.problem);
    IndexFiles files = opened.Files();
    RecoveryOutcome outcome = RecoveryOutcome::PutBack;
    if (image.madeWithNodes && JournalInPlace(image, files, kNodeFile)) {
        if (image.done && JournalInPlace(image, files, kHeaderFile))
            return settle(RecoveryOutcome::Nothing, blocks);
        // The change stands: its header file is written again from the journal.
        if (auto s = WriteNewImages(image, files); !s)
            return Report(RecoveryOutcome::Failed, blocks, s.message());
        outcome = RecoveryOutcome::Finished;
    } else if (image.done) {
        // Done, and its nodes changed since: nothing of it is left to do.
        return settle(RecoveryOutcome::Nothing, blocks);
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
            if (auto s = f->Sync(); !s) return Report(RecoveryOutcome::Failed, blocks, s.message());
        }
    }
    if (auto s = journal.MarkDone(options.sync); !s)
        return Report(RecoveryOutcome::Failed, blocks, s.message());
    // Both files on the disk: the next change need carry none of the stack.
    if (options.sync) {
        if (auto s = journal.MarkWholeStackOnDisk(true); !s)
            return Report(RecoveryOutcome::Failed, blocks, s.message());
    }
    return Report(outcome, blocks);
}

platform::Status ForgetJournal(const std::string& nodePath, const std::string& mapPath, bool sync,
                               platform::WriteFaults* faults) {
    if (sync) {
        OpenedFiles opened(nodePath, mapPath, BlockFile::Mode::ReadWrite, faults);
        for (std::optional<BlockFile>* f : {&opened.node, &opened.header}) {
            if (!*f) continue;
            if (auto s = (*f)->Sync(); !s) return s;
        }
    }
    Journal journal(Journal::PathFor(nodePath));
    journal.SetFaults(faults);
    if (auto s = journal.Ready(); !s) return s;
    return journal.WriteEmpty(sync);
}

JournalInspection InspectJournal(const std::string& nodePath, const std::string& mapPath) {
    JournalInspection inspection;
    Journal journal(Journal::PathFor(nodePath));
    auto read = journal.ReadImage();
    if (!read || !*read) return inspection;
    const JournalImage* image = &**read;
    if (image->done && !image->madeWithNodes) return inspection;
    OpenedFiles opened(nodePath, mapPath, BlockFile::Mode::ReadOnly, nullptr);
    inspection.blocks = image->blocks.size();
    if (opened.problem.empty() && image->madeWithNodes &&
        JournalInPlace(*image, opened.Files(), kNodeFile)) {
        // Made: finished by the next command unless it is already whole.
        if (image->done && JournalInPlace(*image, opened.Files(), kHeaderFile))
            return JournalInspection{};
        inspection.unfinished = true;
        inspection.made = true;
        return inspection;
    }
    if (image->done) return JournalInspection{};
    // A command cut short before it wrote anything into the index (the
    // header, which it writes first, still as it was) left nothing to put back.
    if (opened.problem.empty() && !JournalTouchedFiles(*image, opened.Files()))
        return JournalInspection{};
    inspection.unfinished = true;
    inspection.mismatch =
        opened.problem.empty() ? JournalMismatch(*image, opened.Files()) : opened.problem;
    return inspection;
}

}  // namespace kw::indexkit
