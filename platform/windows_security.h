#pragma once
// The access lists of the Windows branches: who runs the program, the
// list of a private file (that user alone), and a replaced file's list
// carried over to the file that takes its place.
#ifdef _WIN32

#include <filesystem>
#include <string>

#include <windows.h>

namespace zeb::windows {

// The security identifier of the user who runs the program (the token's
// user), as bytes; empty when the token cannot be read.
std::string own_sid();

// A security descriptor whose access list grants the user who runs the
// program full control and nobody else anything, protected from the
// entries its folder would pass on: what 0600 is on POSIX.
class private_security {
public:
    private_security();
    // The attributes for CreateFileW; null when the user is unknown, so
    // that the file gets its folder's list.
    SECURITY_ATTRIBUTES* attributes() { return ready_ ? &attributes_ : nullptr; }

private:
    std::string sid_;
    std::string acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool ready_ = false;
};

// The access list of `replaced`, for the file that takes its place, as
// POSIX keeps mode bits: given at the new file's creation, so that it is
// never open to more than the old one was. Only a file of the user who
// runs the program passes its list on; for one of another user, or none,
// attributes() is null and the new file gets its folder's list.
class kept_security {
public:
    explicit kept_security(const std::filesystem::path& replaced);
    ~kept_security();
    kept_security(const kept_security&) = delete;
    kept_security& operator=(const kept_security&) = delete;
    SECURITY_ATTRIBUTES* attributes() { return ready_ ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR read_ = nullptr;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool ready_ = false;
};

}  // namespace zeb::windows

#endif
