/*
 * Exercises Files against a real temporary folder: plain and atomic writes, reads, folder
 * creation, removal and renaming. Failures are forced with file system layouts, such as a folder
 * where a file should go, and not with permissions. Most failure checks also look for the path in
 * the error text, since that is what a user would report. The atomic tests share one rule: a write
 * either replaces the whole target or leaves it as it was, with its temporary cleared away.
 */
#include "CoreTestSupport.h"
#include "platform/base/Files.h"

#include <gtest/gtest.h>

using eng::Files;
namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class FilesTest : public ::testing::Test {
protected:
    std::string Read(const fs::path& path) {
        std::string text;
        EXPECT_TRUE(Files::ReadText(path, text)) << path;
        return text;
    }
    coretest::TempDir dir;
};

TEST_F(FilesTest, TextRoundTripsByteForByte) {
    // The nul sample passes its length, 3 + 1 + 6 = 10, because a plain literal would end at the
    // nul.
    const std::string samples[] = {"", "no newline", "crlf\r\nline\r\n",
                                   std::string("nul\0inside", 10), std::string(100000, 'x')};
    // Both files are reused for each sample. The 10-byte nul text follows 12 bytes of CRLF text,
    // so an overwrite that failed to truncate would show.
    for (const auto& text : samples) {
        ASSERT_TRUE(Files::WriteText(dir / "plain.txt", text));
        EXPECT_EQ(Read(dir / "plain.txt"), text);
        ASSERT_TRUE(Files::WriteTextAtomic(dir / "atomic.txt", text));
        EXPECT_EQ(Read(dir / "atomic.txt"), text);
    }
}

TEST_F(FilesTest, ReadFailuresNamePathAndReasonAndKeepOutput) {
    std::string out = "untouched", error;
    EXPECT_FALSE(Files::ReadText(dir / "missing.txt", out, &error));
    // A failed read leaves the caller's text alone, so a default placed there beforehand survives.
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(Contains(error, (dir / "missing.txt").string())) << error;
    EXPECT_TRUE(Contains(error, "No such file or directory")) << error;

    // Linux lets a folder be opened for reading, so this case needs its own clear message.
    EXPECT_FALSE(Files::ReadText(dir.path(), out, &error));
    EXPECT_TRUE(Contains(error, dir.path().string())) << error;
    EXPECT_TRUE(Contains(error, "folder")) << error;
}

TEST_F(FilesTest, WriteIntoMissingFolderFails) {
    std::string error;
    // Neither kind of write creates missing parents; callers do that first with CreateDirectories.
    const auto path = dir / "no" / "save.json";
    EXPECT_FALSE(Files::WriteText(path, "x", &error));
    EXPECT_TRUE(Contains(error, path.string())) << error;
    EXPECT_FALSE(Files::WriteTextAtomic(path, "x", &error));
    EXPECT_TRUE(Contains(error, "No such file or directory")) << error;
}

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporary) {
    const auto path = dir / "save.json";
    ASSERT_TRUE(Files::WriteText(path, "old"));
    ASSERT_TRUE(Files::WriteTextAtomic(path, "new and longer"));
    EXPECT_EQ(Read(path), "new and longer");
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(path)));
    // The temporary sits beside its target because a rename is atomic only within one file system.
    EXPECT_EQ(Files::TempPathFor(path).parent_path(), path.parent_path());
}

TEST_F(FilesTest, AtomicWriteThatCannotMakeItsTemporaryKeepsOldFile) {
    // A folder where the temporary file should go fails the write even for root.
    const auto path = dir / "save.json";
    ASSERT_TRUE(Files::WriteText(path, "old save"));
    const auto temp = Files::TempPathFor(path);
    // The child makes this folder non-empty, so a simple remove cannot clear it out of the way.
    fs::create_directories(temp / "child");

    std::string error;
    EXPECT_FALSE(Files::WriteTextAtomic(path, "new save", &error));
    // The error names the temporary, which is the path that really failed, and not the target.
    EXPECT_TRUE(Contains(error, temp.string())) << error;
    EXPECT_EQ(Read(path), "old save");
    // Not ours, so it must not be cleared away.
    EXPECT_TRUE(fs::is_directory(temp / "child"));
}

TEST_F(FilesTest, AtomicWriteReplacesStaleTemporaryFile) {
    const auto path = dir / "save.json";
    // Stands for a write that was interrupted. The leftover must neither block the next save nor
    // mix with its text.
    ASSERT_TRUE(Files::WriteText(Files::TempPathFor(path), "half writ"));
    ASSERT_TRUE(Files::WriteTextAtomic(path, "whole"));
    EXPECT_EQ(Read(path), "whole");
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(path)));
}

TEST_F(FilesTest, AtomicWriteOverFolderFailsAndCleansUp) {
    const auto path = dir / "taken";
    // The temporary can be written here, but a file cannot be renamed over a folder. The failure
    // therefore comes at the last step, when there is a temporary to clean up.
    fs::create_directories(path / "inner");
    std::string error;
    EXPECT_FALSE(Files::WriteTextAtomic(path, "x", &error));
    EXPECT_TRUE(Contains(error, path.string())) << error;
    EXPECT_TRUE(fs::is_directory(path / "inner"));
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(path)));
}

TEST_F(FilesTest, AtomicWriteNeedsAFileName) {
    std::string error;
    EXPECT_FALSE(Files::WriteTextAtomic("", "x", &error));
    EXPECT_TRUE(Contains(error, "names no file")) << error;
    // Joining an empty name leaves a trailing separator, so this path has no file name even though
    // its folder exists.
    EXPECT_FALSE(Files::WriteTextAtomic(dir.path() / "", "x", &error));
}

TEST_F(FilesTest, CreateDirectoriesIsIdempotentAndReportsFileInTheWay) {
    const auto nested = dir / "a" / "b" / "c";
    EXPECT_TRUE(Files::CreateDirectories(nested));
    EXPECT_TRUE(Files::CreateDirectories(nested));
    EXPECT_TRUE(fs::is_directory(nested));

    ASSERT_TRUE(Files::WriteText(dir / "file", "x"));
    std::string error;
    // An existing path counts as success only if it is a folder.
    EXPECT_FALSE(Files::CreateDirectories(dir / "file", &error));
    EXPECT_TRUE(Contains(error, (dir / "file").string())) << error;
    // Here the file blocks a parent of the wanted folder and not the folder itself.
    EXPECT_FALSE(Files::CreateDirectories(dir / "file" / "sub", &error));
}

TEST_F(FilesTest, RemoveAndRename) {
    const auto a = dir / "a.txt", b = dir / "b.txt";
    ASSERT_TRUE(Files::WriteText(a, "from a"));
    ASSERT_TRUE(Files::WriteText(b, "from b"));
    // The target already exists and is replaced without an error.
    EXPECT_TRUE(Files::Rename(a, b));
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_EQ(Read(b), "from a");

    std::string error;
    // The source is gone after the first rename. The message must give both paths, since either
    // side can be the cause.
    EXPECT_FALSE(Files::Rename(a, b, &error));
    EXPECT_TRUE(Contains(error, a.string()) && Contains(error, b.string())) << error;

    EXPECT_TRUE(Files::Remove(b));
    EXPECT_FALSE(Files::Exists(b));
    EXPECT_TRUE(Files::Remove(b));  // already gone

    fs::create_directories(dir / "full" / "x");
    // Remove is not recursive: a folder with contents is refused and its contents stay.
    EXPECT_FALSE(Files::Remove(dir / "full", &error));
    EXPECT_TRUE(Contains(error, (dir / "full").string())) << error;
    EXPECT_TRUE(Files::Exists(dir / "full" / "x"));
}

} // namespace
