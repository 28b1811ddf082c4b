/*
 * Checks an index's node file and header file, opened read-only, and gathers what it finds wrong
 * as lines of text in one report, together with the header, the entries and the free record
 * numbers. The nodes are read into memory whole, then the tree is walked in key order; the walk
 * marks the nodes it reaches and lists the entries it passes. The checks of entries, free nodes
 * and free records work from those marks and lists, so they have to follow the walk.
 */
#include "indexkit/IndexKitCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "indexkit/IndexKitRecovery.h"
#include "platform/BlockFile.h"

namespace kw::indexkit {
using platform::BlockFile;

namespace {

// The report holds at most this many problems, and one closing line counts the rest: with 43
// problems it has 40 of them and "... and 3 more problems".
constexpr std::size_t kMaxProblems = 40;

class Checker {
  public:
    Checker(const std::string& nodePath, const std::string& mapPath)
        : nodePath_(nodePath), mapPath_(mapPath) {}

    // The order matters: WalkTree fills inTree_ and ordered_, CheckEntries reads ordered_ and
    // fills inUse_, CheckFreeNodes needs inTree_ and CheckFreeRecords needs inUse_. The journal is
    // looked at first, so it is told even when the files cannot be read. The report is moved out
    // at the end, so a Checker runs once.
    IndexCheckReport Run() {
        CheckJournal();
        if (ReadFiles()) {
            WalkTree();
            CheckEntries();
            CheckFreeNodes();
            CheckFreeRecords();
        }
        if (dropped_ > 0)
            report_.problems.push_back("... and " + std::to_string(dropped_) + " more problems");
        return std::move(report_);
    }

  private:
    void Problem(std::string text) {
        if (report_.problems.size() < kMaxProblems) {
            report_.problems.push_back(std::move(text));
        } else {
            ++dropped_;
        }
    }

    // A command cut short leaves its journal unfinished: the files hold part
    // of its change until the journal is put back.
    void CheckJournal() {
        // An unfinished journal does not end the check: the later steps look at the files as they
        // stand, and problems they tell may come from the half-made change alone.
        JournalInspection journal = InspectJournal(nodePath_, mapPath_);
        if (!journal.unfinished) return;
        std::string text = "an unfinished journal of " + std::to_string(journal.blocks) +
                           " blocks: a command was cut short";
        if (journal.made) {
            text +=
                " once its change was made; the next command on the index, or kwidx "
                "recover, finishes it";
        } else if (journal.mismatch.empty()) {
            text += "; the next command on the index, or kwidx recover, puts it back";
        } else {
            text += ", and " + journal.mismatch + ": it is not put back";
        }
        report_.unfinishedJournal = true;
        Problem(text);
    }

    // False means that the tree cannot be walked: a file that does not open, a header that is
    // refused, or nodes that cannot all be read. Lesser faults, such as an odd header byte or a
    // bad free-record count, are told and the check goes on.
    bool ReadFiles() {
        auto node = BlockFile::Open(nodePath_, BlockFile::Mode::ReadOnly);
        auto map = BlockFile::Open(mapPath_, BlockFile::Mode::ReadOnly);
        if (!node) Problem("cannot open the node file " + nodePath_);
        if (!map) Problem("cannot open the header file " + mapPath_);
        if (!node || !map) return false;
        std::array<std::uint8_t, kHeaderSize> hb{};
        auto got = map->ReadAt(0, hb.data(), hb.size());
        if (!got || *got != hb.size()) {
            Problem("the header file is shorter than its 128-byte header");
            return false;
        }
        IndexHeader& h = report_.header;
        // Parsed straight into the report, so the caller gets the header's fields even when
        // Problem() refuses them. The geometry is taken only from a header that passed.
        h = IndexHeader::Parse(hb.data());
        if (std::string p = h.Problem(); !p.empty()) {
            Problem("header: " + p);
            return false;
        }
        g_ = h.Geometry();
        if (h.byte13 != 1) Problem("header byte 13 is " + std::to_string(h.byte13) + ", not 1");
        if (h.byte15 != 0) Problem("header byte 15 is " + std::to_string(h.byte15) + ", not 0");
        if (h.halfCapacity != g_.HalfCapacity())
            Problem("header half-node capacity is " + std::to_string(h.halfCapacity) + ", not " +
                    std::to_string(g_.HalfCapacity()));
        auto mapSize = map->Size();
        // Worked out in 64 bits, so that a damaged count cannot wrap round to a small size. The
        // tests after it bound the count by 65535 and by the file's size before any memory is
        // taken for the stack.
        std::uint64_t stackEnd = kHeaderSize + std::uint64_t{h.freeRecords} * kStackEntrySize;
        if (h.freeRecords > 0xFFFF || h.freeRecords > h.highestRecord) {
            // Every number on the stack is a 16-bit number handed out before.
            Problem("the free-record stack counts " + std::to_string(h.freeRecords) +
                    " numbers, the highest handed out is " + std::to_string(h.highestRecord));
        } else if (!mapSize || *mapSize < stackEnd) {
            Problem("the header file ends before its " + std::to_string(h.freeRecords) +
                    " free record numbers");
        } else {
            std::vector<std::uint8_t> stack(static_cast<std::size_t>(stackEnd - kHeaderSize));
            auto s = map->ReadAt(kHeaderSize, stack.data(), stack.size());
            if (s && *s == stack.size())
                for (std::size_t i = 0; i < h.freeRecords; ++i)
                    report_.freeRecords.push_back(GetLe32(stack.data() + i * kStackEntrySize));
        }
        auto size = node->Size();
        std::uint64_t want = std::uint64_t{h.nodeCount} * kNodeSize;
        // A node file longer than the header's count is accepted, and only the counted nodes are
        // read.
        if (!size || *size < want) {
            Problem("the node file holds " + std::to_string(size ? *size / kNodeSize : 0) +
                    " whole nodes, the header counts " + std::to_string(h.nodeCount));
            return false;
        }
        // Every node in one read: the images lie one after the other.
        nodes_.assign(h.nodeCount, NodeBytes{});
        // The read fills the whole vector as one block, which is right only while an image has no
        // padding after it.
        static_assert(sizeof(NodeBytes) == kNodeSize);
        const std::size_t bytes = std::size_t{h.nodeCount} * kNodeSize;
        auto r = node->ReadAt(0, nodes_.data(), bytes);
        if (!r || *r != bytes) {
            // A read that stops inside the fifth node got 4 whole ones, so node 5 is named.
            const std::size_t whole = r ? *r / kNodeSize : 0;
            Problem("cannot read node " + std::to_string(whole + 1));
            return false;
        }
        return true;
    }

    // In-order walk from the root; each node may be reached once.
    void WalkTree() {
        const IndexHeader& h = report_.header;
        // Indexed by node number; numbers start at 1, so slot 0 stays unused.
        inTree_.assign(h.nodeCount + 1u, false);
        // One node on the path from the root. A node with 2 entries has the places 0, 1 and 2: the
        // walk takes child 0, entry 0, child 1, entry 1, child 2, and leaves the node when next is
        // 3. childDone tells whether the child of the current place was already entered, so each
        // place is met twice.
        struct Frame {
            std::uint16_t node;
            int next;  // the child, then the entry, of this place
            bool childDone;
            int depth;
        };
        std::vector<Frame> stack;
        // The range test comes first because inTree_ and nodes_ are indexed by n. A node that
        // fails a test is told and its subtree skipped, while the walk goes on with the rest. The
        // mark in inTree_ also ends a walk through children that lead back to a node above them.
        // For the root, from is 0, as the header names it and no node does.
        auto enter = [&](std::uint16_t n, int depth, std::uint16_t from) {
            if (n < 1 || n > h.nodeCount) {
                Problem("node " + std::to_string(from) + " names node " + std::to_string(n) +
                        ", beyond the " + std::to_string(h.nodeCount) + " nodes");
                return;
            }
            if (inTree_[n]) {
                Problem("node " + std::to_string(n) + " is reached twice");
                return;
            }
            if (depth > kMaxDepth) {
                Problem("the tree is deeper than " + std::to_string(kMaxDepth) + " levels");
                return;
            }
            const NodeBytes& b = nodes_[n - 1];
            if (std::string p = NodeProblem(b.data(), n, g_); !p.empty()) {
                Problem(p);
                return;
            }
            inTree_[n] = true;
            ++report_.treeNodes;
            CheckLeafShape(NodeView(nodes_[n - 1].data(), g_), n, depth);
            stack.push_back({n, 0, false, depth});
        };
        enter(h.root, 1, 0);
        while (!stack.empty()) {
            Frame& f = stack.back();
            NodeView v(nodes_[f.node - 1].data(), g_);
            int count = v.Count();
            if (f.next > count) {
                stack.pop_back();
                continue;
            }
            int i = f.next;
            if (!f.childDone) {
                // First the subtree before entry i (after the last entry for i == count).
                f.childDone = true;
                // enter may push a frame and so move the stack's memory, which leaves f dangling.
                // That is why childDone is set before the call and the loop fetches the frame anew
                // after it.
                std::uint16_t node = f.node;
                int depth = f.depth;
                if (std::uint16_t child = v.Child(i); child != 0) enter(child, depth + 1, node);
                continue;
            }
            f.childDone = false;
            ++f.next;
            if (i < count) Record(f.node, i);
        }
    }

    // Within a node either every child is 0 or none is; one problem is told per node. The first
    // leaf reached sets the depth that later leaves are compared with, and 0 means no leaf was met
    // yet, since the root has depth 1. A difference is told once for the whole tree.
    void CheckLeafShape(const NodeView& v, std::uint16_t n, int depth) {
        bool leaf = v.IsLeaf();
        for (int i = 0; i < v.Count(); ++i) {
            if ((v.Child(i) == 0) != leaf) {
                Problem("node " + std::to_string(n) + " mixes empty and non-empty children");
                break;
            }
        }
        if (!leaf) return;
        if (leafDepth_ == 0) {
            leafDepth_ = depth;
            report_.depth = depth;
        } else if (leafDepth_ != depth && !unevenTold_) {
            Problem("leaves lie at depths " + std::to_string(leafDepth_) + " and " +
                    std::to_string(depth));
            unevenTold_ = true;
        }
    }

    // Comparing neighbours is enough to prove the whole order. The sort bytes are the key number,
    // the key and the record with its high byte first, so memcmp puts record 255 (00 00 00 FF)
    // before 256 (00 00 01 00). Equal entries are a problem too.
    void Record(std::uint16_t n, int i) {
        NodeView v(nodes_[n - 1].data(), g_);
        const std::uint8_t* e = v.Entry(i);
        if (!ordered_.empty()) {
            const std::uint8_t* before = ordered_.back();
            if (std::memcmp(before, e, static_cast<std::size_t>(g_.SortLength())) >= 0)
                Problem("entry " + std::to_string(i + 1) + " of node " + std::to_string(n) +
                        " is out of order");
        }
        // Points into nodes_, which must not be resized or changed from here on.
        ordered_.push_back(e);
    }

    void CheckEntries() {
        const IndexHeader& h = report_.header;
        if (ordered_.empty()) {
            Problem("the tree holds no entries, not even the closing entry");
            return;
        }
        // The records of each key number, sorted after the walk.
        std::vector<std::vector<std::uint32_t>> records(static_cast<std::size_t>(h.keyNumbers) + 1);
        for (std::size_t i = 0; i < ordered_.size(); ++i) {
            const std::uint8_t* e = ordered_[i];
            int keyNo = e[0];
            std::uint32_t rec = EntryRecord(e, g_);
            bool last = i + 1 == ordered_.size();
            if (last) {
                bool zeroKey =
                    std::all_of(e + 1, e + 1 + g_.keyLength, [](std::uint8_t b) { return b == 0; });
                if (keyNo != h.ClosingKeyNumber() || !zeroKey || rec != 0)
                    Problem("the greatest entry is not the closing entry (key number " +
                            std::to_string(h.ClosingKeyNumber()) + ", zero key, record 0)");
                // The closing entry is no record's key, so it stays out of records and the report.
                // A last entry with another key number is checked like the others.
                if (keyNo == h.ClosingKeyNumber()) break;
            }
            // Such an entry is left out, as its key number would index beyond records.
            if (keyNo < 1 || keyNo > h.keyNumbers) {
                Problem("an entry has key number " + std::to_string(keyNo));
                continue;
            }
            if (rec < 1 || rec > h.highestRecord)
                Problem("an entry of key number " + std::to_string(keyNo) + " has record " +
                        std::to_string(rec) + ", the highest handed out is " +
                        std::to_string(h.highestRecord));
            records[static_cast<std::size_t>(keyNo)].push_back(rec);
            IndexEntry entry;
            entry.keyNo = keyNo;
            // Cuts the zero bytes that fill up a short key. The key starts at e[1], so e[len] is
            // its last byte: with a key length of 5, "AB" and three zeros end at len 2, and a key
            // of zeros becomes empty.
            int len = g_.keyLength;
            while (len > 0 && e[len] == 0) --len;
            entry.key.assign(reinterpret_cast<const char*>(e + 1), static_cast<std::size_t>(len));
            entry.record = rec;
            report_.entries.push_back(std::move(entry));
        }
        for (int k = 1; k <= h.keyNumbers; ++k) {
            std::vector<std::uint32_t>& of = records[static_cast<std::size_t>(k)];
            std::sort(of.begin(), of.end());
            for (auto twice = std::adjacent_find(of.begin(), of.end()); twice != of.end();
                 twice = std::adjacent_find(twice + 1, of.end())) {
                // In a run of equal numbers only the last pair is told: for 7, 7, 7 the first pair
                // sees a third 7 and is passed over, the second pair stands at the end and is
                // told.
                if (twice + 2 != of.end() && twice[2] == *twice) continue;  // told once
                Problem("record " + std::to_string(*twice) + " appears twice under key number " +
                        std::to_string(k));
            }
            // With repeats gone, the comparison below is one of sets, so a record already told as
            // appearing twice is not told again as a difference between key numbers.
            of.erase(std::unique(of.begin(), of.end()), of.end());
        }
        const std::vector<std::uint32_t>& first = records[1];
        for (int k = 2; k <= h.keyNumbers; ++k) {
            if (records[static_cast<std::size_t>(k)] != first) {
                Problem("key number " + std::to_string(k) +
                        " does not hold the same records as key number 1");
            }
        }
        // Sorted and without repeats, as the binary search in CheckFreeRecords needs it.
        inUse_ = first;
    }

    void CheckFreeNodes() {
        const IndexHeader& h = report_.header;
        std::vector<bool> seen(h.nodeCount + 1u, false);
        std::uint16_t n = h.firstFreeNode;
        // The first two bytes of a free node name the next one, and 0 ends the chain. The first
        // bad link ends the walk, as what lies behind it cannot be relied on; nodes not reached by
        // then count as lost below.
        for (int steps = 0; n != 0; ++steps) {
            if (n > h.nodeCount) {
                Problem("the free-node chain names node " + std::to_string(n));
                break;
            }
            if (seen[n]) {
                Problem("the free-node chain runs in a circle at node " + std::to_string(n));
                break;
            }
            if (inTree_[n]) {
                Problem("node " + std::to_string(n) + " is both in the tree and free");
                break;
            }
            seen[n] = true;
            ++report_.freeNodes;
            n = GetLe16(nodes_[n - 1].data());
        }
        // No node is counted both as tree and as free, so this is never negative: 10 nodes with 7
        // in the tree and 2 free leave 1 lost. Nodes the tree walk refused count here too, unless
        // they are on the chain.
        int lost = h.nodeCount - report_.treeNodes - report_.freeNodes;
        if (lost > 0) Problem(std::to_string(lost) + " nodes are neither in the tree nor free");
    }

    void CheckFreeRecords() {
        const IndexHeader& h = report_.header;
        std::set<std::uint32_t> seen;
        // Each number on the stack gives at most one problem, the first that applies.
        for (std::uint32_t r : report_.freeRecords) {
            if (r < 1 || r > h.highestRecord)
                Problem("the free-record stack holds " + std::to_string(r) +
                        ", the highest handed out is " + std::to_string(h.highestRecord));
            else if (!seen.insert(r).second)
                Problem("the free-record stack holds " + std::to_string(r) + " twice");
            else if (std::binary_search(inUse_.begin(), inUse_.end(), r))
                Problem("record " + std::to_string(r) + " is free and in use");
        }
    }

    std::string nodePath_, mapPath_;
    IndexGeometry g_;
    IndexCheckReport report_;
    std::vector<NodeBytes> nodes_;
    std::vector<bool> inTree_;
    std::vector<const std::uint8_t*> ordered_;
    std::vector<std::uint32_t> inUse_;  // sorted
    std::size_t dropped_ = 0;
    int leafDepth_ = 0;
    bool unevenTold_ = false;
};

}  // namespace

IndexCheckReport CheckIndex(const std::string& nodePath, const std::string& mapPath) {
    return Checker(nodePath, mapPath).Run();
}

// An integer key is two bytes, high byte first, and a byte cut off as a trailing zero counts as 0
// again: 256 is 01 00, kept as the single byte 01, and gives 1 * 256 + 0 = 256. In other keys the
// bytes outside printable ASCII appear in hex, so byte 10 becomes \x0A.
std::string KeyText(const IndexEntry& entry, char keyType) {
    if (keyType == 'I') {
        unsigned v = 0;
        for (std::size_t i = 0; i < 2; ++i)
            v = v * 256 + (i < entry.key.size() ? static_cast<unsigned char>(entry.key[i]) : 0);
        return std::to_string(v);
    }
    std::string text;
    for (char c : entry.key) {
        // Where char is signed, a byte from 128 up would be negative and print wrongly as hex.
        auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127) {
            text += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            text += hex;
        }
    }
    return text;
}

}  // namespace kw::indexkit
