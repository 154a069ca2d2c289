// SPDX-License-Identifier: MIT
#include "cli/descriptor_output.h"

#include <cerrno>
#include <unistd.h>

namespace numvane {

// A zero size becomes one, so overflow always has a slot for its character after emptying the
// buffer.
TDescriptorOutput::TDescriptorOutput(int Descriptor, std::size_t Size)
    : FDescriptor(Descriptor), FBuffer(Size > 0 ? Size : 1) {
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

TDescriptorOutput::~TDescriptorOutput() {
    WriteOut();
}

// write may take only part of the bytes, so this loops; EINTR retries, other failures stop in
// FError, which then also skips every later write.
bool TDescriptorOutput::WriteOut() {
    const char* At = pbase();
    const char* End = pptr();
    while (FError == 0 && At < End) {
        const ssize_t Written = ::write(FDescriptor, At, static_cast<std::size_t>(End - At));
        if (Written > 0) {
            At += Written;
        } else if (Written == 0) {
            // Nothing written and no reason given: retrying could spin forever.
            FError = EIO;
        } else if (errno != EINTR) {
            FError = errno;
        }
    }
    // Reset even after a failure, so the unwritten bytes are dropped.
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    return FError == 0;
}

TDescriptorOutput::int_type TDescriptorOutput::overflow(int_type Ch) {
    if (!WriteOut()) {
        return traits_type::eof();
    }
    // EOF only asks for a flush; not_eof reports success without storing anything.
    if (traits_type::eq_int_type(Ch, traits_type::eof())) {
        return traits_type::not_eof(Ch);
    }
    *pptr() = traits_type::to_char_type(Ch);
    pbump(1);
    return Ch;
}

int TDescriptorOutput::sync() {
    return WriteOut() ? 0 : -1;
}

} // namespace numvane
