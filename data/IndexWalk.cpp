/*
 * Runs the key-order walk over a program's own index access. An adapter turns each step the walk
 * asks for into an F, G or A command and hands back the shared IdxStatus, and the outcome gets the
 * index's name when the walk was cut short. Found entries are read from the shared variables and
 * the key buffer, so they must be taken before another command is sent.
 */
#include "data/IndexWalk.h"

namespace kw::data {
namespace {

// An index of file f as the walk sees it, through the program's index access.
class AccessedIndex final : public WalkedIndex {
  public:
    AccessedIndex(IndexAccess& index, int fileNo) : index_(index), fileNo_(fileNo) {}

    int First(const std::string& keyNo) override {
        index_.IndexPathCommand("F", keyNo, std::to_string(fileNo_));
        return Vars().IdxStatus;
    }
    int FirstFrom(const std::string& keyNo, const std::string& prefix) override {
        // IndexKeyCommand takes the key number from IdxKeyNo when it builds a "G" command, so it
        // has to be set first.
        Vars().IdxKeyNo = keyNo;
        index_.IndexKeyCommand("G", fileNo_, prefix);
        return Vars().IdxStatus;
    }
    int After(const std::string& keyNo, const IndexPosition& from) override {
        Vars().IdxKeyNo = keyNo;
        // The work may have moved IdxRecord with commands of its own; the step must start from the
        // walk's entry.
        Vars().IdxRecord = from.record;
        index_.IndexStepCommand("A", fileNo_, from.key);
        return Vars().IdxStatus;
    }
    IndexPosition Found() override {
        return PositionInBuffer(index_.KeyBuffer(), Vars().IdxKeyOffset,
                                index_.KeyLength(fileNo_), Vars().IdxRecord);
    }
    bool FoundBeginsWith(const std::string& prefix) override {
        // GetFoundKey changes its start argument, so it needs a fresh variable on each call.
        int start = 1;
        index_.GetFoundKey(start, static_cast<int>(prefix.size()));
        return Vars().IdxKey == prefix;
    }

  private:
    IndexVariables& Vars() { return index_.Vars(); }

    IndexAccess& index_;
    int fileNo_;
};

// The kit's own results were shown as each command returned; a step that did
// not move forward is shown here.
WalkEnd Finish(IndexAccess& index, int fileNo, const WalkStatus& walked) {
    // The step itself returned 0, so IdxStatus is set to the damage code before it is shown.
    if (walked.stepNotForward) {
        index.Vars().IdxStatus = walked.status;
        index.ReportStatus(walked.status);
    }
    if (walked.status == 0) return {};
    return {walked.status, index.IndexName(fileNo)};
}

}  // namespace

WalkEnd WalkIndex(IndexAccess& index, int fileNo, const std::string& keyNo,
                  const std::function<bool(const IndexPosition& at)>& work) {
    AccessedIndex walked(index, fileNo);
    return Finish(index, fileNo, WalkEntries(walked, keyNo, work));
}

WalkEnd WalkPrefix(IndexAccess& index, int fileNo, const std::string& keyNo,
                   const std::string& prefix,
                   const std::function<bool(const IndexPosition& at)>& work) {
    AccessedIndex walked(index, fileNo);
    return Finish(index, fileNo, WalkEntriesWithPrefix(walked, keyNo, prefix, work));
}

}  // namespace kw::data
