#include "app/cli.h"

#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/titled_error.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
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

bool write_report_files(const report_files& files, const std::string& rtf, const std::string& pdf)
{
    try {
        if (!rtf.empty())
            write_file_atomic(rtf, files.rtf());
        if (!pdf.empty())
            files.pdf(pdf);
    } catch (const titled_error& e) {
        std::cerr << e.what() << '\n';
        return false;
    }
    return true;
}

bool is_chart_format(std::string_view format)
{
    return format == "svg" || format == "png" || format == "pdf";
}

void write_chart_files(const cli_rendering& rendering, const std::vector<chart_to_draw>& charts,
                       const std::string& folder, int width, int height, const std::string& format)
{
    const std::filesystem::path path(folder);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        throw io_error("Impossibile creare la cartella " + display_name(path) + ": " +
                       system_error_text(error.value()));
    rendering.draw_charts(charts, width, height, format, [&](std::string_view name, std::string_view bytes) {
        write_file_atomic(path / (std::string(name) + "." + format), bytes);
    });
}
