#include "indexkit/IndexKitRecovery.h"

#include <optional>

namespace kw::indexkit {
using platform::BlockFile;

namespace {

// The index files that exist, opened read-write (read-only: inspection only).
struct OpenedFiles {
    std::optional<BlockFile> node, header;
    // When both files fail to open, the message of the second one stands.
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
        // A missing file is no problem at this point: JournalMismatch decides, knowing whether the
        // file existed before the command.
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

// Brings the index files that are open to the disk (with sync).
platform::Status SyncFiles(IndexFiles files, bool sync) {
    for (BlockFile* f : {files.node, files.header}) {
        if (!sync || !f || !f->IsOpen()) continue;
        if (auto s = f->Sync(); !s) return s;
    }
    return platform::Status::Ok();
}

// Brings both index files, then the journal's done mark, to the disk (with
// sync); the next change then need carry none of the stack.
RecoveryReport Settled(Journal& journal, IndexFiles files, const RecoveryOptions& options,
                       RecoveryOutcome outcome, std::size_t blocks) {
    if (auto s = SyncFiles(files, options.sync); !s)
        return Report(RecoveryOutcome::Failed, blocks, s.message());
    if (auto s = journal.MarkDone(options.sync); !s)
        return Report(RecoveryOutcome::Failed, blocks, s.message());
    if (options.sync) {
        if (auto s = journal.MarkWholeStackOnDisk(true); !s)
            return Report(RecoveryOutcome::Failed, blocks, s.message());
    }
    return Report(outcome, blocks);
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
    auto records = journal.ReadImages();
    if (!records) return Report(RecoveryOutcome::Failed, 0, records.message());
    // No whole record: cut short while it was written, before the index was touched.
    if (records->empty()) return settle(RecoveryOutcome::Nothing, 0);
    const JournalImage& image = records->back();
    const std::size_t blocks = image.blocks.size();
    if (image.madeWithJournal) {
        // A change made with its journal: finished, unless it is whole.
        const std::vector<JournalImage> redo = ChangesToRedo(*records);
        // Looked at read-only first: a workstation that may only read the
        // index opens it as long as nothing is to be written.
        OpenedFiles seen(nodePath, mapPath, BlockFile::Mode::ReadOnly, nullptr);
        if (seen.problem.empty() && RedoneInPlace(redo, seen.Files()))
            return settle(RecoveryOutcome::Nothing, blocks);
        OpenedFiles opened(nodePath, mapPath, BlockFile::Mode::ReadWrite, options.faults);
        if (!opened.problem.empty()) return Report(RecoveryOutcome::Failed, blocks, opened.problem);
        // Dropped on request: the files stay as they are.
        for (const JournalImage& change : redo) {
            if (options.discard) break;
            if (auto s = WriteNewImages(change, opened.Files()); !s)
                return Report(RecoveryOutcome::Failed, blocks, s.message());
        }
        // With the files on the disk (synced), a new record that counts for
        // nothing. (A done change is found not whole only after a power cut,
        // before any reader on this machine began.)
        if (auto s = SyncFiles(opened.Files(), options.sync); !s)
            return Report(RecoveryOutcome::Failed, blocks, s.message());
        if (auto s = journal.WriteEmpty(options.sync); !s)
            return Report(RecoveryOutcome::Failed, blocks, s.message());
        return Report(options.discard ? RecoveryOutcome::PutBack : RecoveryOutcome::Finished,
                      blocks);
    }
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
    return Settled(journal, files, options, outcome, blocks);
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
    auto records = journal.ReadImages();
    if (!records || records->empty()) return inspection;
    const JournalImage* image = &records->back();
    if (image->madeWithJournal) {
        // Made: finished by the next program to open the index unless it is whole.
        const std::size_t blocks = image->blocks.size();
        const std::vector<JournalImage> redo = ChangesToRedo(*records);
        OpenedFiles opened(nodePath, mapPath, BlockFile::Mode::ReadOnly, nullptr);
        if (opened.problem.empty() && RedoneInPlace(redo, opened.Files())) return inspection;
        // Cut short before it wrote anything into the index, the files are
        // sound as they were (the next program to open it makes the change).
        if (opened.problem.empty() && redo.size() == 1 &&
            !JournalTouchedFiles(redo[0], opened.Files()))
            return inspection;
        inspection.blocks = blocks;
        inspection.unfinished = true;
        inspection.made = true;
        return inspection;
    }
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
