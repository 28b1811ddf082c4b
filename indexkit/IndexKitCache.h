#pragma once
// The node images an open index holds in memory, found by node number. Slots
// are kept for use again, so dropping every node between the commands of a
// shared index costs no allocation.
#include <cstdint>
#include <memory>
#include <vector>

#include "indexkit/IndexKitFormat.h"

namespace kw::indexkit {

class NodeCache {
  public:
    struct Slot {
        NodeBytes bytes;
        bool dirty = false;        // changed by the running command, not yet written
        bool freed = false;        // on the free-node chain: not a tree node any more
        std::uint16_t number = 0;  // the node's number
    };

    Slot* Find(std::uint16_t n) const { return n < byNode_.size() ? byNode_[n] : nullptr; }
    // The slot of node n, a fresh one (contents undefined) when n was not cached.
    Slot& Put(std::uint16_t n);
    // Forgets node n.
    void Drop(std::uint16_t n);
    void Clear();
    // Forgets every changed image (the files hold the truth).
    void DropDirty();
    // Forgets the leaves (and the freed nodes), keeping the inner nodes:
    // those every search passes through.
    void DropLeaves();
    std::size_t Size() const { return nodes_.size(); }
    // The cached node numbers, in no order.
    const std::vector<std::uint16_t>& Nodes() const { return nodes_; }

  private:
    template <typename Unwanted>
    void DropWhere(const Unwanted& unwanted);

    std::vector<Slot*> byNode_;
    std::vector<std::uint16_t> nodes_;
    std::vector<std::unique_ptr<Slot>> storage_;  // every slot ever made
    std::vector<Slot*> spare_;
};

}  // namespace kw::indexkit
