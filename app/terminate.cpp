// The library's own terminate handler prints the exception's demangled name to a console this
// program does not have, and links the demangler and printf for it (about 65 KB): end as
// abort does instead, or, unattended, with the status a deployment tool reads.
#include "app/terminate.h"

#include "install/log.h"

#include <cstdlib>
#include <windows.h>

namespace {

int fatalStatus = 0;

[[noreturn]] void EndFatally(const char* what) {
    install::TheLog().Write(what);
    install::TheLog().End(fatalStatus);
    TerminateProcess(GetCurrentProcess(), UINT(fatalStatus));
    std::abort();
}

LONG WINAPI Crashed(EXCEPTION_POINTERS* exception) {
    char what[] = "A fatal error ended the program: exception 0x00000000.";
    DWORD code = exception ? exception->ExceptionRecord->ExceptionCode : 0;
    for (int digit = 0; digit < 8; ++digit)
        what[sizeof what - 3 - digit] = "0123456789ABCDEF"[(code >> (4 * digit)) & 15];
    EndFatally(what);
}

} // namespace

void EndFatalErrorsWith(int status) {
    fatalStatus = status;
    SetUnhandledExceptionFilter(Crashed);
}

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    if (fatalStatus) EndFatally("A fatal error ended the program: an exception that nothing caught.");
    std::abort();
}

} // namespace __gnu_cxx
