#include "platform/windows_security.h"

#ifdef _WIN32

#include "platform/windows_calls.h"

#include <aclapi.h>

namespace zeb::windows {

std::string own_sid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    std::string sid;
    if (::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        sid.assign(static_cast<const char*>(user), ::GetLengthSid(user));
    }
    ::CloseHandle(token);
    return sid;
}

private_security::private_security() : sid_(own_sid())
{
    if (sid_.empty())
        return;
    const PSID user = sid_.data();
    acl_.assign(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(user), '\0');
    auto* acl = reinterpret_cast<ACL*>(acl_.data());
    ready_ = ::InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION)
        && ::AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, user)
        && ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION)
        && ::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE)
        && ::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
}

kept_security::kept_security(const std::filesystem::path& replaced)
{
    PSID owner = nullptr;
    PACL dacl = nullptr;
    if (::GetNamedSecurityInfoW(replaced.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                &owner, nullptr, &dacl, nullptr, &read_)
        != ERROR_SUCCESS) {
        read_ = nullptr;
        return;  // no file, or a list that cannot be read: the folder's
    }
    const std::string own = own_sid();
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (own.empty() || !owner || !::EqualSid(owner, const_cast<char*>(own.data()))
        || !::GetSecurityDescriptorControl(read_, &control, &revision))
        return;
    // The list alone, protected from the folder's entries as it was.
    ready_ = ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION)
        && ::SetSecurityDescriptorDacl(&descriptor_, dacl != nullptr, dacl, FALSE)
        && ::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, control & SE_DACL_PROTECTED);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
}

kept_security::~kept_security()
{
    if (read_)
        ::LocalFree(read_);
}

}  // namespace zeb::windows

#endif
