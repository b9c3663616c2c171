#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tarvelo::test {

// A new, empty folder that is removed with everything in it when the object goes.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::filesystem::path &parent
                             = std::filesystem::temp_directory_path())
    {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto path = parent / ("tarvelo-test-" + std::to_string(random()));
            std::error_code error;
            // create_directory answers false for a folder that was there already.
            if (std::filesystem::create_directory(path, error)) {
                // Closed to others, as a test run as root relies on.
                std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
                m_path = path;
                return;
            }
            if (error && error != std::errc::file_exists)
                break;
        }
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    bool isValid() const { return !m_path.empty(); }
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace tarvelo::test
