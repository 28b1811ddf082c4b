/*
 * Keeps byNode_, nodes_ and spare_ in step: a cached slot stands in byNode_ under its number, with
 * that number once in nodes_, and a dropped slot goes to spare_, where Put takes it up again.
 */
#include "indexkit/IndexKitCache.h"

namespace kw::indexkit {

NodeCache::Slot& NodeCache::Put(std::uint16_t n) {
    // A node already cached keeps its bytes and flags, so a change not yet written survives a
    // second Put.
    if (Slot* s = Find(n)) return *s;
    if (n >= byNode_.size()) byNode_.resize(static_cast<std::size_t>(n) + 1, nullptr);
    if (spare_.empty()) {
        storage_.push_back(std::make_unique<Slot>());
        spare_.push_back(storage_.back().get());
    }
    Slot* s = spare_.back();
    spare_.pop_back();
    s->dirty = false;
    s->freed = false;
    s->number = n;
    byNode_[n] = s;
    nodes_.push_back(n);
    return *s;
}

void NodeCache::Drop(std::uint16_t n) {
    Slot* s = Find(n);
    if (!s) return;
    spare_.push_back(s);
    byNode_[n] = nullptr;
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        if (nodes_[i] == n) {
            // The last number fills the gap, so nothing is shifted.
            nodes_[i] = nodes_.back();
            nodes_.pop_back();
            break;
        }
    }
}

void NodeCache::Clear() {
    for (std::uint16_t n : nodes_) {
        spare_.push_back(byNode_[n]);
        byNode_[n] = nullptr;
    }
    nodes_.clear();
}

void NodeCache::DropDirty() {
    DropWhere([](const Slot& s) { return s.dirty; });
}

void NodeCache::DropLeaves() {
    // An inner node has a child after its last entry (bytes 3-4).
    DropWhere([](const Slot& s) { return s.freed || GetLe16(s.bytes.data() + 3) == 0; });
}

template <typename Unwanted>
void NodeCache::DropWhere(const Unwanted& unwanted) {
    // Kept numbers move forward in place; kept never passes the number being read.
    std::size_t kept = 0;
    for (std::uint16_t n : nodes_) {
        if (unwanted(*byNode_[n])) {
            spare_.push_back(byNode_[n]);
            byNode_[n] = nullptr;
        } else {
            nodes_[kept++] = n;
        }
    }
    nodes_.resize(kept);
}

}  // namespace kw::indexkit
