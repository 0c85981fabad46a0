// scripts/make-pictures as the README gives it, into a directory of the
// test's own: each picture is the whole screen the caller's terminal held,
// drawn in its colours.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/door_dir.h"

namespace {

constexpr int kCols = 80, kRows = 25;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Whether any pixel of the cell (columns and rows from 1) is not black.
    bool Lit(int col, int row) const { return !LitColours(col, row).empty(); }
    // The colours of the cell's pixels that are not black, as 0xRRGGBB.
    std::vector<unsigned> LitColours(int col, int row) const {
        const int cw = width / kCols, ch = height / kRows;
        std::vector<unsigned> colours;
        for (int y = (row - 1) * ch; y < row * ch; ++y) {
            for (int x = (col - 1) * cw; x < col * cw; ++x) {
                const size_t at =
                    (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
                const unsigned c = unsigned{rgb[at]} << 16 | unsigned{rgb[at + 1]} << 8 | rgb[at + 2];
                if (c != 0) colours.push_back(c);
            }
        }
        return colours;
    }
};

std::optional<Picture> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return std::nullopt;
    return picture;
}

// Columns of one row that show nothing.
std::string DarkCells(const Picture& p, int row, int from, int to) {
    std::string dark;
    for (int col = from; col <= to; ++col)
        if (!p.Lit(col, row)) dark += " " + std::to_string(col);
    return dark;
}

TEST(MakePictures, DrawsEachScreenWhole) {
    support::TempDir out = support::MakeDoorDir();
    const std::string command = std::string("BUILD_DIR='") + PARLOUR_BUILD_DIR + "' '" + PARLOUR_SOURCE_DIR +
                                "/scripts/make-pictures' '" + out.Path() + "/pictures' </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::optional<Picture> room = ReadPng(out.PathOf("pictures/room.png"));
    std::optional<Picture> actions = ReadPng(out.PathOf("pictures/actions.png"));
    std::optional<Picture> farewell = ReadPng(out.PathOf("pictures/farewell.png"));
    ASSERT_TRUE(room && actions && farewell);
    for (const Picture* p : {&*room, &*actions, &*farewell}) {
        EXPECT_EQ(p->width, 640);
        EXPECT_EQ(p->height, 400);
    }
    // The room of three: its bottom border whole, its left corner in the
    // frame's first shade (blue), and the hint under it.
    EXPECT_EQ(DarkCells(*room, 22, 1, 79), "");
    for (unsigned c : room->LitColours(1, 22)) EXPECT_EQ(c, 0x0000AAu);
    EXPECT_TRUE(room->Lit(3, 24));
    // The action menu down to "Choose Letter" and its bottom line.
    EXPECT_EQ(DarkCells(*actions, 18, 52, 57), "");  // "Choose"
    EXPECT_EQ(DarkCells(*actions, 19, 48, 71), "");
    // The farewell page down to its bottom border.
    EXPECT_EQ(DarkCells(*farewell, 9, 1, 79), "");
}

}  // namespace
