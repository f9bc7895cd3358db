/*
 * Writes what the command-line program produces: text to standard output, the report's RTF and PDF
 * files, and one image per chart in a folder. Report files and chart files are each added to an
 * output_batch, which is committed once all of them are in. A titled_error from the report batch
 * is printed and turned into false. An io_error from the chart batch first removes the folders
 * this run created, then goes on to the caller.
 */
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
    // A short write and a failed flush both count as failures; flushing here makes a closed pipe
    // or a full disk show at once rather than at exit.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::cerr << "sovelo-cli: impossibile scrivere sullo standard output: " << system_error_text(errno) << '\n';
        return false;
    }
    return true;
}

void refuse_one_file_twice(const std::string& rtf, const std::string& pdf)
{
    // Runs before any file is written, so two options naming one file stop the run with nothing on
    // disk.
    if (same_file(rtf, pdf))
        throw io_error("--rtf e --pdf indicano lo stesso file \"" + display_name(pdf) +
                       "\": uno sostituirebbe l'altro, sceglierne due diversi. Nessun file è stato scritto.");
}

bool write_report_files(const report_files& files, const std::string& rtf, const std::string& pdf)
{
    // Only non-empty paths are added; with both empty the batch has nothing to write.
    try {
        output_batch batch;
        if (!rtf.empty())
            batch.add(rtf, files.rtf());
        if (!pdf.empty())
            batch.add(pdf, files.pdf());
        batch.commit();
    } catch (const titled_error& e) {
        std::cerr << e.what() << '\n';
        return false;
    }
    return true;
}

std::string read_chart_format(std::string_view text)
{
    // Only these exact lower-case words pass, so "PNG" is a usage_error.
    if (text != "svg" && text != "png" && text != "pdf")
        throw usage_error("formato sconosciuto: " + std::string(text) + " (svg, png o pdf)");
    return std::string(text);
}

std::vector<std::filesystem::path> chart_file_names(const std::vector<chart_to_draw>& charts,
                                                    const std::string& folder, const std::string& format)
{
    std::vector<std::filesystem::path> files;
    // One path per chart, in the charts' order: folder "out", name "c1" and format "svg" give
    // out/c1.svg.
    for (const chart_to_draw& chart : charts)
        files.push_back(std::filesystem::path(folder) / (chart.name + "." + format));
    return files;
}

namespace {

// The folders of path that are missing, the deepest first.
std::vector<std::filesystem::path> missing_folders(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> missing;
    std::error_code ignored;
    // Walks up until a folder exists, ignoring errors, so an unreadable path counts as missing.
    // For a/b/c with only a present, the result is a/b/c then a/b. The root is its own parent,
    // hence the break.
    for (std::filesystem::path p = path; !p.empty() && !std::filesystem::exists(p, ignored); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    return missing;
}

} // namespace

void write_chart_files(const cli_rendering& rendering, const std::vector<chart_to_draw>& charts,
                       const std::string& folder, int width, int height, const std::string& format)
{
    const std::filesystem::path path(folder);
    // Taken before create_directories makes them exist; deepest first, so a child folder is
    // removed before its parent.
    const std::vector<std::filesystem::path> created = missing_folders(path);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        throw io_error("Impossibile creare la cartella " + display_name(path) + ": " +
                       system_error_text(error.value()));
    try {
        output_batch batch;
        rendering.draw_charts(charts, width, height, format, [&](std::string_view name, std::string_view bytes) {
            batch.add(path / (std::string(name) + "." + format), bytes);
        });
        batch.commit();
    } catch (const io_error&) {
        // A failed run leaves nothing behind, the folders it made included (each only while empty).
        for (const std::filesystem::path& folder_made : created)
            std::filesystem::remove(folder_made, error);
        // The same io_error reaches the caller after the cleanup; a failed removal only sets
        // error, which is not read again.
        throw;
    }
}
