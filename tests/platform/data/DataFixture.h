#pragma once
// The scene fixture with the data test types registered, a clean probe log and a folder for
// template files.
#include <fstream>
#include <string>

#include "DataTestTypes.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace hl::datatest {

class DataFixture : public test::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterTypes();
        Probe::log.clear();
    }

    // Writes a file in the test's folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    test::TempDir dir;
};

}  // namespace hl::datatest
