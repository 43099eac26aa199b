#pragma once
// Lines of the command scripts that tests write, to hold a script at a point until the test lets
// it go on.
#include <string>

namespace batch {

// Lines that wait, a second at a time, until the test puts a file of that name beside the
// script; after a minute they give up and end the script with 9.
inline std::string WaitForFile(const std::string& name) {
    return "set /a waited=0\r\n"
           ":wait\r\n"
           "if exist \"%~dp0" +
           name +
           "\" goto go\r\n"
           "set /a waited+=1\r\n"
           "if %waited% geq 60 exit /b 9\r\n"
           "ping -n 2 127.0.0.1 >nul\r\n"
           "goto wait\r\n"
           ":go\r\n";
}

} // namespace batch
