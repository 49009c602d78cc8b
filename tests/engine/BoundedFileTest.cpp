// The bounded reader under the settings store, the resources and scripts: what it reads,
// what it refuses, and that nothing makes it wait or read past its bound.

#include "engine/core/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Cases run in order and share one folder, so the link to a regular file relies on the file "ten"
// that the first case wrote. The process id in the folder's name keeps runs side by side apart.
TEST(BoundedFile, ReadsUpToItsBoundAndRefusesTheRestWithoutWaiting) {
    const fs::path dir = fs::temp_directory_path() / ("depthrun-bounded-" + std::to_string(::getpid()));
    // Leftovers go first, because create_symlink throws when the link is already there.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned and read.
    const auto write = [&dir](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    using S = BoundedFile::Status;
    using K = BoundedFile::Kind;
    struct Case {
        const char* what;
        std::function<fs::path()> make;
        K kind;
        S status;
        std::string reason;  // for refusals
    };
    // The first case has exactly ten characters and is read; the eleventh makes the file too
    // large, and it is refused rather than cut to ten.
    constexpr std::size_t kBound = 10;
    const Case cases[] = {
        {"exactly the bound", [&] { return write("ten", "0123456789"); }, K::RegularOnly, S::Read, ""},
        {"an empty file", [&] { return write("empty", ""); }, K::RegularOnly, S::Read, ""},
        {"one byte more", [&] { return write("eleven", "0123456789A"); }, K::RegularOnly, S::TooLarge,
         "it is larger than 10 bytes"},
        {"nothing there", [&] { return dir / "absent"; }, K::RegularOnly, S::Missing, "there is no such file"},
        {"a dangling link", [&] { fs::create_symlink(dir / "gone", dir / "dangling"); return dir / "dangling"; },
         K::RegularOnly, S::Missing, "there is no such file"},
        {"a link to a regular file", [&] { fs::create_symlink(dir / "ten", dir / "to-ten"); return dir / "to-ten"; },
         K::RegularOnly, S::Read, ""},
        {"a FIFO without a writer", [&] { ::mkfifo((dir / "fifo").c_str(), 0644); return dir / "fifo"; },
         K::RegularOnly, S::NotRegular, "it is a FIFO, not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", dir / "zero"); return dir / "zero"; },
         K::RegularOnly, S::NotRegular, "it is a device, not a regular file"},
        {"/dev/zero as any file: endless, so too large", [] { return fs::path("/dev/zero"); }, K::AnyFile,
         S::TooLarge, "it is larger than 10 bytes"},
        {"a folder", [&] { fs::create_directories(dir / "folder"); return dir / "folder"; }, K::AnyFile,
         S::NotRegular, "it is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoundedFile::Result r = BoundedFile::Read(c.make(), kBound, c.kind);
        EXPECT_EQ(r.status, c.status) << r.reason;
        // A refusal has to name its exact reason and hand back no partial text, even for
        // /dev/zero, where more than ten bytes can be read before the answer is known.
        if (c.status == S::Read) {
            EXPECT_LE(r.text.size(), kBound);
        } else {
            EXPECT_EQ(r.reason, c.reason);
            EXPECT_TRUE(r.text.empty());
        }
    }
    // Checks the text itself, which the loop does not, through the link left by its case and with
    // the default kind.
    EXPECT_EQ(BoundedFile::Read(dir / "to-ten", kBound).text, "0123456789");
    // 4 << 20 is 4194304 bytes, so a megabyte here is 1024 times 1024.
    EXPECT_EQ(BoundedFile::SizeText(std::size_t{4} << 20), "4 MB");
    fs::remove_all(dir);
}

}  // namespace
