/*
 * Hands out node slots by number and takes them back for reuse. A slot moves between the by-number
 * table and the spare pile, while a list of cached numbers lets a clear visit just the occupied
 * places. A returned slot keeps its old bytes until it is handed out and filled again.
 */
#include "indexkit/IndexKitCache.h"

namespace kw::indexkit {

NodeCache::Slot& NodeCache::Put(std::uint16_t n) {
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
    std::size_t kept = 0;
    for (std::uint16_t n : nodes_) {
        if (byNode_[n]->dirty) {
            spare_.push_back(byNode_[n]);
            byNode_[n] = nullptr;
        } else {
            // kept never passes the read position, so the survivors are packed forward within the
            // list being walked.
            nodes_[kept++] = n;
        }
    }
    nodes_.resize(kept);
}

}  // namespace kw::indexkit
