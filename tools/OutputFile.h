#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace Tessarin {

/// Where an export goes: standard output, or a file that gets its name only when Commit
/// succeeds. The file is written under a temporary name in the same folder and renamed at
/// the end, so an export that fails or is interrupted never leaves a partial file.
class OutputFile {
public:
    /// Without a path the output goes to standard output.
    explicit OutputFile(std::optional<std::string> path);
    /// Removes the temporary file unless it was committed.
    ~OutputFile();

    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    /// Creates the temporary file; on failure Error() says why.
    bool Open();
    /// A stream with a large buffer onto the temporary file or standard output.
    std::ostream &Stream() { return *stream; }
    /// Writes out the buffer and gives the file its name; on failure Error() says why.
    bool Commit();
    /// Drops the output: removes the temporary file; standard output keeps what it got.
    void Discard();

    /// What went wrong, naming the file.
    const std::string &Error() const { return error; }

private:
    class DescriptorBuffer;

    bool Fail(const std::string &what, int errorNumber);
    bool Close();

    std::optional<std::string> path;
    std::string temporaryPath;
    int descriptor = -1;
    std::unique_ptr<DescriptorBuffer> buffer;
    std::unique_ptr<std::ostream> stream;
    std::string error;
};

} // namespace Tessarin
