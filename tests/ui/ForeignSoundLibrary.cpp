// A library someone else put in the sound library's place: loaded, its
// constructor leaves a mark in the file KRONSLOV_FOREIGN_MARK names. It
// makes no players, so that a test that loads it goes on to look.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void markForeignCode()
{
    const char *mark = std::getenv("KRONSLOV_FOREIGN_MARK");
    if (mark == nullptr)
        return;
    const int fd = ::open(mark, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)::write(fd, "x", 1);
        ::close(fd);
    }
}

} // namespace
