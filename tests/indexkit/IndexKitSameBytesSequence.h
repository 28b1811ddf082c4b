#pragma once
// A fixed command sequence over two indexes: inserts that split leaves and
// the root, deletes that merge nodes and free records, inserts that take
// freed records and nodes again, and a create over an index in use.
// Call(command) returns {result, record}.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace kw::indexkit::testing {

struct SequenceReply {
    int result = 0;
    int record = 0;
};

inline void RunSameBytesSequence(const std::function<SequenceReply(const std::string&)>& call) {
    std::mt19937 random(20261224);
    auto pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    for (int mode : {0, 2}) {
        const std::string path = mode == 0 ? "F:SAME0.IDX" : "F:SAME2.IDX";
        call("Y\\" + std::to_string(mode));
        call("C\\" + path + "\\12\\2\\A\\1");
        std::map<int, std::pair<std::string, std::string>> live;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 700; ++i) {
                bool insert = live.empty() || pick(10) < (round == 1 ? 3u : 7u);
                if (insert) {
                    std::string k1 = "K" + std::to_string(pick(1000000));
                    std::string k2 = "G" + std::to_string(pick(40));
                    SequenceReply r = call("I\\1\\" + k1 + "\\" + k2);
                    if (r.result == 0) live[r.record] = {k1, k2};
                } else {
                    auto it = live.begin();
                    std::advance(it, pick(static_cast<unsigned>(live.size())));
                    std::string flag = pick(3) == 0 ? "N" : "Y";
                    call("D\\" + std::to_string(it->first) + "\\" + flag + "\\1\\" +
                         it->second.first + "\\" + it->second.second);
                    live.erase(it);
                }
            }
        }
        call("K\\1");
    }
    // An index filled, emptied by a create over it and filled again.
    call("C\\F:SAMEC.IDX\\10\\1\\A\\4");
    for (int i = 0; i < 400; ++i) call("I\\4\\C" + std::to_string(pick(100000)));
    call("K\\4");
    call("O\\F:SAMEC.IDX\\4");
    call("C\\F:SAMEC.IDX\\10\\1\\A\\4");
    for (int i = 0; i < 150; ++i) call("I\\4\\R" + std::to_string(pick(100000)));
    call("K\\4");
    // An integer-key index.
    call("C\\F:SAMEI.IDX\\2\\1\\I\\3");
    for (int i = 0; i < 500; ++i) call("I\\3\\" + std::to_string(pick(65536)));
    call("K\\3");
}

}  // namespace kw::indexkit::testing
