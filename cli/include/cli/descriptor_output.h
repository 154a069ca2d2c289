// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

namespace numvane {

// An output stream buffer on a file descriptor that keeps the reason of a failed write, so that the
// message can say why ("No space left on device"). Written in blocks of its size and on flush; after
// the first failure nothing more is written and every write fails.
class TDescriptorOutput final : public std::streambuf {
public:
    explicit TDescriptorOutput(int Descriptor, std::size_t Size = std::size_t{1} << 16);
    ~TDescriptorOutput() override;
    TDescriptorOutput(const TDescriptorOutput&) = delete;
    TDescriptorOutput& operator=(const TDescriptorOutput&) = delete;

    // The errno of the first failed write; 0 while none failed.
    int Error() const { return FError; }

protected:
    int_type overflow(int_type Ch) override;
    int sync() override;

private:
    // Writes what the buffer holds; false after a failure.
    bool WriteOut();

    int FDescriptor;
    std::vector<char> FBuffer;
    int FError = 0;
};

} // namespace numvane
