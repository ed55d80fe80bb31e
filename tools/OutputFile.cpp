/*
 * Writes an export through a large buffer to standard output or to a temporary file that is
 * renamed at the end. Open must succeed before Stream or Commit is used. A write error is kept in
 * the buffer and reported by Commit, so callers can stream without checking each step. Every
 * failure goes through Fail, which records the message and discards the temporary file.
 */
#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tessarin {

/// A write-only stream buffer onto a file descriptor, remembering the first write error.
class OutputFile::DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor) : descriptor(descriptor), storage(1 << 20)
    {
        setp(storage.data(), storage.data() + storage.size());
    }

    /// errno of the first failed write, or 0.
    int Failure() const { return failure; }

protected:
    int_type overflow(int_type ch) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        // After a failure nothing more is written, so the first errno survives until Commit reads
        // it.
        if (failure != 0)
            return false;
        // write may take only part of the data, so the loop goes on from where it stopped; a call
        // interrupted by a signal is repeated.
        for (const char *next = pbase(); next < pptr();) {
            const ssize_t written = ::write(descriptor, next, std::size_t(pptr() - next));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                failure = errno;
                return false;
            }
            next += written;
        }
        setp(storage.data(), storage.data() + storage.size());
        return true;
    }

    int descriptor;
    std::vector<char> storage;
    int failure = 0;
};

namespace {

/// The permissions a newly created file would get, or those of the file being replaced.
mode_t TargetMode(const std::string &path)
{
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::OutputFile(std::optional<std::string> path) : path(std::move(path)) {}

OutputFile::~OutputFile()
{
    Discard();
}

bool OutputFile::Open()
{
    if (!path) {
        descriptor = STDOUT_FILENO;
    } else {
        const std::filesystem::path target(*path);
        auto folder = target.parent_path();
        if (folder.empty())
            folder = ".";
        // For "pics/a.svg" this gives "pics/.a.svg.XXXXXX"; mkstemp replaces the X's in place, so
        // the string then holds the real name.
        std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0)
            return Fail("cannot create a file next to", errno);
        temporaryPath = pattern;
        ::fchmod(descriptor, TargetMode(*path));
    }
    buffer = std::make_unique<DescriptorBuffer>(descriptor);
    stream = std::make_unique<std::ostream>(buffer.get());
    return true;
}

bool OutputFile::Commit()
{
    stream->flush();
    if (buffer->Failure() != 0)
        return Fail("cannot write", buffer->Failure());
    if (!path)
        return true;
    if (!Close())
        return Fail("cannot write", errno);
    if (std::rename(temporaryPath.c_str(), path->c_str()) != 0)
        return Fail("cannot write", errno);
    // With the name cleared, a later Discard finds nothing to remove.
    temporaryPath.clear();
    return true;
}

void OutputFile::Discard()
{
    if (!path)
        return;
    Close();
    if (!temporaryPath.empty()) {
        ::unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
}

bool OutputFile::Fail(const std::string &what, int errorNumber)
{
    error = what + " " + path.value_or("standard output") + ": " + std::strerror(errorNumber);
    Discard();
    return false;
}

bool OutputFile::Close()
{
    if (descriptor < 0 || descriptor == STDOUT_FILENO)
        return true;
    // Forgotten before closing, so that Discard after a failed close does not close the same
    // number twice.
    const int closing = descriptor;
    descriptor = -1;
    return ::close(closing) == 0;
}

} // namespace Tessarin
