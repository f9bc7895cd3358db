/*
 * Records every call into lists of segments and texts, in the order they are drawn, along with the
 * colour and dash in force at that moment, and counts the moves. line_to and rectangle add
 * segments; text_out and pieces_out add texts.
 */
#include "charts/recording_canvas.h"

void recording_canvas::move_to(int x, int y)
{
    pen_at_ = {x, y};
    // A move adds no segment and only counts toward moves().
    ++moves_;
}

void recording_canvas::line_to(int x, int y)
{
    // Each segment starts where the previous move or line left the pen.
    segments_.push_back({.from = pen_at_, .to = {x, y}, .colour = colour_, .dash = dash_});
    pen_at_ = {x, y};
}

void recording_canvas::text_out(int x, int y, std::string_view text)
{
    texts_.push_back({.at = {x, y}, .text = std::string(text), .colour = colour_});
}

void recording_canvas::pieces_out(int x, int y, std::span<const text_piece> pieces)
{
    std::string text;
    for (const text_piece& piece : pieces)
        text += (piece.lowered ? "_" : "") + piece.text;
    texts_.push_back({.at = {x, y}, .text = std::move(text), .colour = colour_,
                      .pieces = std::vector<text_piece>(pieces.begin(), pieces.end())});
}

void recording_canvas::set_colour(rgb_colour colour)
{
    colour_ = colour;
}

void recording_canvas::rectangle(int x1, int y1, int x2, int y2)
{
    const canvas_point corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    // The fifth corner repeats the first, so the four sides close back at x1, y1; the pen does not
    // move.
    for (int i = 0; i < 4; ++i)
        segments_.push_back({.from = corners[i], .to = corners[i + 1], .colour = colour_, .dash = dash_});
}

void recording_canvas::clear()
{
    // Clears the records and the move count, but the pen position, colour and dash are kept.
    segments_.clear();
    texts_.clear();
    moves_ = 0;
}
