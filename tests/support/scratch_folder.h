#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace vx::test {

// An empty folder of its own under the temporary directory, gone again when
// this goes. The name carries the process and the running test, so tests run
// side by side in separate processes never share one.
class ScratchFolder {
public:
    ScratchFolder() : path_(std::filesystem::temp_directory_path() / uniqueName()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_, ignored);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string pathOf(const std::string& name) const { return (path_ / name).string(); }
    // How many files and folders it holds now.
    int entries() const {
        std::error_code error;
        int count = 0;
        for (std::filesystem::directory_iterator entry(path_, error), end; !error && entry != end; entry.increment(error)) {
            ++count;
        }
        return count;
    }

private:
    static std::string uniqueName() {
        std::string name = "volutrix-" + std::to_string(::getpid());
        if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
            name += std::string("-") + test->test_suite_name() + "-" + test->name();
        }
        for (char& c : name) c = c == '/' ? '_' : c;
        return name;
    }

    std::filesystem::path path_;
};

// The whole of a file's bytes; empty when it cannot be read.
inline std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace vx::test
