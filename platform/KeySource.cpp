/*
 * Chooses where keys come from: a key script when the settings name one, else the display's
 * terminal session, else standard input. A script that cannot be read gives a message and an empty
 * script, without falling back to the other sources.
 */
#include "platform/KeySource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/ScriptKeySource.h"
#include "platform/TerminalKeySource.h"

namespace kw::platform {

std::unique_ptr<KeySource> MakeKeySource(const Settings& settings, Display& display) {
    if (settings.keysPath) {
        std::string text;
        std::FILE* file = std::fopen(settings.keysPath->c_str(), "rb");
        bool ok = file != nullptr;
        char buffer[4096];
        while (ok) {
            std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
            text.append(buffer, n);
            // A short read means the end of the file or an error, and ferror tells which.
            if (n < sizeof buffer) {
                ok = std::ferror(file) == 0;
                break;
            }
        }
        // Saved before fclose, which may change errno.
        int error = errno;
        if (file != nullptr) std::fclose(file);
        if (!ok) {
            std::fprintf(stderr, "Cannot read the key script %s: %s\n", settings.keysPath->c_str(),
                         std::strerror(error));
            return MakeScriptKeySource("");
        }
        return MakeScriptKeySource(text);
    }
    if (auto session = SessionOf(display)) return MakeTerminalKeySource(std::move(session));
    return MakeStreamKeySource(std::cin);
}

}  // namespace kw::platform
