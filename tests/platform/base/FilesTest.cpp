/*
 * Checks the file helpers against a real temporary folder: reading, plain and atomic writing,
 * writability checks, folder creation, renaming and removal. Most failure cases look at two
 * things, that the error text names the path or the reason and that whatever was on disk is still
 * there. The atomic write gets the closest look, since it works through a temporary file that can
 * be stale, blocked or left behind.
 */
#include "platform/base/Files.h"
#include "CoreTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using eng::Files;
namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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
    // The explicit length 10 (3 + 1 + 6) keeps the text after the zero byte. Going from the
    // 12-byte sample to this 10-byte one also shows that a shorter write leaves no old tail.
    const std::string samples[] = {"", "no newline", "crlf\r\nline\r\n", std::string("nul\0inside", 10), std::string(100000, 'x')};
    for (const auto& text : samples) {
        ASSERT_TRUE(Files::WriteText(dir / "plain.txt", text));
        EXPECT_EQ(Read(dir / "plain.txt"), text);
        ASSERT_TRUE(Files::WriteTextAtomic(dir / "atomic.txt", text));
        EXPECT_EQ(Read(dir / "atomic.txt"), text);
    }
}

TEST_F(FilesTest, ReadFailuresNamePathAndReasonAndKeepOutput) {
    // A preset value, to show that a failed read does not clear or partly fill the output.
    std::string out = "untouched", error;
    EXPECT_FALSE(Files::ReadText(dir / "missing.txt", out, &error));
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(Contains(error, (dir / "missing.txt").string())) << error;
    EXPECT_TRUE(Contains(error, "No such file or directory")) << error;

    EXPECT_FALSE(Files::ReadText(dir.path(), out, &error));
    EXPECT_TRUE(Contains(error, dir.path().string())) << error;
    EXPECT_TRUE(Contains(error, "folder")) << error;
}

TEST_F(FilesTest, WriteIntoMissingFolderFails) {
    std::string error;
    // The folder "no" is never made: neither kind of write creates missing parents.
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
    // The temporary must share the target's folder, because a rename replaces a file in one step
    // only within one file system.
    EXPECT_EQ(Files::TempPathFor(path).parent_path(), path.parent_path());
}

TEST_F(FilesTest, AtomicWriteGoesRoundWhatIsInTheWayOfItsTemporary) {
    const auto path = dir / "save.json";
    ASSERT_TRUE(Files::WriteText(path, "old save"));
    const auto temp = Files::TempPathFor(path);
    // A folder with something in it blocks the usual temporary name, so the write has to succeed
    // by another route.
    fs::create_directories(temp / "child");
    EXPECT_TRUE(Files::WriteTextAtomic(path, "new save"));
    EXPECT_EQ(Read(path), "new save");
    // Not ours, so it must not be cleared away.
    EXPECT_TRUE(fs::is_directory(temp / "child"));
    // The process id in the name keeps two processes from sharing a temporary.
    EXPECT_NE(Files::TempPathFor(path).filename().string().find(std::to_string(::getpid())), std::string::npos);
}

TEST_F(FilesTest, OnlyRegularFilesAreReadOrReplaced) {
    const auto fifo = dir / "pipe.json";
    // Opening a pipe for reading normally waits for a writer, so its kind has to be found out
    // without a plain open.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string text, error;
    EXPECT_FALSE(Files::ReadText(fifo, text, &error)); // would block for ever if opened plainly
    EXPECT_TRUE(Contains(error, "is not a regular file")) << error;
    EXPECT_FALSE(Files::WriteTextAtomic(fifo, "x", &error));
    EXPECT_TRUE(Contains(error, "is not a regular file")) << error;
    EXPECT_FALSE(Files::CheckWritable(fifo, &error));
    EXPECT_EQ(Files::KindOf(fifo), Files::Kind::Other);
    const auto link = dir / "link.json";
    ASSERT_TRUE(Files::WriteText(dir / "real.json", "real"));
    fs::create_symlink(dir / "real.json", link);
    // Renaming over a link would replace the link itself and leave its target with the old text,
    // so links are refused.
    EXPECT_FALSE(Files::WriteTextAtomic(link, "x", &error));
    EXPECT_EQ(Read(dir / "real.json"), "real");
}

TEST_F(FilesTest, CheckWritableLeavesTheFileAndFolderAsTheyWere) {
    const auto path = dir / "data.json";
    std::string error;
    EXPECT_TRUE(Files::CheckWritable(path, &error)) << error;
    // A missing file counts as writable, but the check must not leave one behind.
    EXPECT_FALSE(Files::Exists(path));
    ASSERT_TRUE(Files::WriteText(path, "kept"));
    EXPECT_TRUE(Files::CheckWritable(path, &error)) << error;
    EXPECT_EQ(Read(path), "kept");
    // One entry, data.json itself, so no probe file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, AtomicWriteReplacesStaleTemporaryFile) {
    const auto path = dir / "save.json";
    // Imitates a write cut off halfway; its leftover must neither block the next write nor end up
    // in the result.
    ASSERT_TRUE(Files::WriteText(Files::TempPathFor(path), "half writ"));
    ASSERT_TRUE(Files::WriteTextAtomic(path, "whole"));
    EXPECT_EQ(Read(path), "whole");
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(path)));
}

TEST_F(FilesTest, AtomicWriteOverFolderFailsAndCleansUp) {
    const auto path = dir / "taken";
    // The target is a folder with contents, so it cannot be replaced by a file; the temporary must
    // be gone after the failure too.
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
    // Joining an empty part adds a trailing separator, which leaves the path with no file name.
    EXPECT_FALSE(Files::WriteTextAtomic(dir.path() / "", "x", &error));
}

TEST_F(FilesTest, CreateDirectoriesIsIdempotentAndReportsFileInTheWay) {
    const auto nested = dir / "a" / "b" / "c";
    EXPECT_TRUE(Files::CreateDirectories(nested));
    EXPECT_TRUE(Files::CreateDirectories(nested));
    EXPECT_TRUE(fs::is_directory(nested));

    ASSERT_TRUE(Files::WriteText(dir / "file", "x"));
    std::string error;
    // A file blocks creation both as the last part of the path and, below, as a parent.
    EXPECT_FALSE(Files::CreateDirectories(dir / "file", &error));
    EXPECT_TRUE(Contains(error, (dir / "file").string())) << error;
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
    // The source moved away just above, so this fails, and the message has to name both paths.
    EXPECT_FALSE(Files::Rename(a, b, &error));
    EXPECT_TRUE(Contains(error, a.string()) && Contains(error, b.string())) << error;

    EXPECT_TRUE(Files::Remove(b));
    EXPECT_FALSE(Files::Exists(b));
    EXPECT_TRUE(Files::Remove(b)); // already gone

    fs::create_directories(dir / "full" / "x");
    // Remove does not recurse: a folder with contents is refused and kept whole.
    EXPECT_FALSE(Files::Remove(dir / "full", &error));
    EXPECT_TRUE(Contains(error, (dir / "full").string())) << error;
    EXPECT_TRUE(Files::Exists(dir / "full" / "x"));
}

} // namespace
