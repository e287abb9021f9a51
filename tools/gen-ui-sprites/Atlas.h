#pragma once
#include "Picture.h"

#include <filesystem>
#include <string>
#include <vector>

// Draws pictures, packs them onto pages of at most MAX_PAGE pixels square and writes the pages
// ("sprites_N.png") and their index ("sprites.json"). The same pictures give the same bytes.
class Atlas {
public:
    static constexpr int MAX_PAGE = 2048;
    static constexpr int PAGE_WIDTH = 1024;
    static constexpr int PADDING = 2;  // transparent pixels around every picture

    // False (with a message on stderr) when a picture is not a whole number of pixels, its
    // border does not fit inside it, or its name repeats.
    bool Add(const Picture& picture);
    // False when a picture does not fit on a page or a file cannot be written.
    bool Write(const std::filesystem::path& folder);

private:
    struct Entry {
        std::string name;
        int width, height;  // without the padding
        std::array<int, 4> border;
        Sdf::Vec pivot;
        std::vector<uint8_t> pixels;  // RGBA of the padded cell
        int page = 0, x = 0, y = 0;   // where the padded cell lands
    };
    struct Page {
        int height = 0;
    };

    bool Pack();
    std::string Index() const;

    std::vector<Entry> entries;
    std::vector<Page> pages;
};
