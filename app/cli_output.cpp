#include "app/cli.h"

#include "platform/file_io.h"
#include "platform/text.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

// Writes standard output at once and reports a failed write (a full disk, a closed pipe).
bool write_out(const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::cerr << "sovelo-cli: impossibile scrivere sullo standard output: " << system_error_text(errno) << '\n';
        return false;
    }
    return true;
}

std::string utf8_lines(const report_document& report)
{
    std::string out;
    for (const report_line& line : report.lines) {
        out += cp1252_to_utf8(line.text);
        out += '\n';
    }
    return out;
}
