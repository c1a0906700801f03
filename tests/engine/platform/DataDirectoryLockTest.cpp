/*
 * Checks that a data directory has one holder at a time, that a refusal gives a null lock and a
 * message naming the directory, and that the hold ends with its owner.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"

namespace salto {
namespace {

TEST(DataDirectoryLockTest, OneHolderAtATimeAndAKilledHolderFreesIt) {
    test::TempDir dir;
    const auto data = dir.path() / "salto";
    auto first = DataDirectoryLock::Acquire(data);
    ASSERT_NE(first.lock, nullptr);
    EXPECT_EQ(first.error, "");

    auto second = DataDirectoryLock::Acquire(data);
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_NE(second.error.find("another salto is already running"), std::string::npos) << second.error;
    EXPECT_NE(second.error.find(data.string()), std::string::npos) << second.error;

    first.lock.reset();
    // This lock is a temporary released at the end of the statement, so the child below finds the
    // directory free.
    EXPECT_NE(DataDirectoryLock::Acquire(data).lock, nullptr) << "released when its holder goes";

    // A holder killed outright leaves the directory free for the next start.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto held = DataDirectoryLock::Acquire(data);
        // A normal exit, here or after raise, fails the WIFSIGNALED check in the parent.
        if (!held.lock) _exit(2);
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_NE(DataDirectoryLock::Acquire(data).lock, nullptr);
}

}  // namespace
}  // namespace salto
