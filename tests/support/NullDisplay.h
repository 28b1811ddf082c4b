#pragma once
// A display for tests that do not look at the screen: it shows nothing.
#include "platform/Display.h"

namespace kw::test {

class NullDisplay : public platform::Display {
  public:
    void Present(const platform::ScreenImage&) override {}
    void Bell() override {}
    void Snapshot(const platform::ScreenImage&) override {}
    void Restore() override {}
};

}  // namespace kw::test
