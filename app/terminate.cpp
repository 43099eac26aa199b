// The library's own terminate handler prints the exception's demangled name to a console this
// program does not have, and links the demangler and printf for it (about 65 KB): end as
// abort does instead.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

} // namespace __gnu_cxx
