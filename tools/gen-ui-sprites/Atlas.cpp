/*
 * Draws pictures into pixel blocks, arranges them on pages, and writes the pages as PNG files with
 * a JSON index. Add checks and rasterises one picture at a time into an entry; Write then calls
 * Pack to give each entry a page and position, copies the pixels across, and saves the text from
 * Index last. Index reads the positions that Pack sets, so it is only meaningful after a
 * successful Pack. Coordinates in an entry mark the corner of its padded cell, not of the visible
 * picture.
 */
#include "Atlas.h"

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <numeric>

namespace {

// Units to pixels, or -1 when the size is not a whole number of pixels.
int Pixels(float units) {
    float px = units * PIXELS_PER_UNIT;
    float whole = std::round(px);
    // The tolerance absorbs float rounding in the product. At 2 pixels per unit, 10.5 units would
    // give 21, while 10.25 would give 20.5 and so -1.
    return std::abs(px - whole) < 1e-3f ? static_cast<int>(whole) : -1;
}

int NextPowerOfTwo(int v) {
    // Values of 1 or less give 1, exact powers stay as they are, and 300 gives 512.
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

// Each check comes before the drawing, and a rejected picture leaves the entries unchanged.
bool Atlas::Add(const Picture& picture) {
    Entry e;
    e.name = picture.name;
    e.width = Pixels(picture.width);
    e.height = Pixels(picture.height);
    if (e.width <= 0 || e.height <= 0) {
        std::cerr << "gen-ui-sprites: " << picture.name << ": size " << picture.width << "x" << picture.height
                  << " units is not a whole number of pixels\n";
        return false;
    }
    // Borders 0 and 2 are taken off the width, 1 and 3 off the height. For a width of 20 pixels,
    // borders of 8 and 11 pass, but 8 and 12 leave no column to stretch.
    for (size_t i = 0; i < 4; ++i) {
        e.border[i] = Pixels(picture.border[i]);
        if (e.border[i] < 0) {
            std::cerr << "gen-ui-sprites: " << picture.name << ": border " << picture.border[i]
                      << " units is not a whole number of pixels\n";
            return false;
        }
    }
    // Nine-slice insets must leave a centre to stretch.
    if (e.border[0] + e.border[2] >= e.width || e.border[1] + e.border[3] >= e.height) {
        if (e.border != std::array<int, 4>{}) {
            std::cerr << "gen-ui-sprites: " << picture.name << ": border leaves no centre\n";
            return false;
        }
    }
    // Names must be unique because they become the keys of the JSON index and settle ties in
    // Pack's sort.
    for (const Entry& other : entries) {
        if (other.name == e.name) {
            std::cerr << "gen-ui-sprites: picture " << e.name << " listed twice\n";
            return false;
        }
    }
    e.pivot = picture.pivot;

    // Write copies these bytes as rows of width + 2 * PADDING pixels, so the margin here must
    // match the cell size that Pack reserves.
    Raster raster(e.width, e.height, PADDING, PIXELS_PER_UNIT);
    picture.draw(raster);
    if (picture.extendEdges) raster.ExtendEdges();
    raster.BleedColour(PADDING + 2);
    e.pixels = raster.Bytes();
    entries.push_back(std::move(e));
    return true;
}

bool Atlas::Pack() {
    // Shelves, tallest pictures first; ties by name so the layout never depends on list order.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        const Entry &ea = entries[a], &eb = entries[b];
        if (ea.height != eb.height) return ea.height > eb.height;
        if (ea.width != eb.width) return ea.width > eb.width;
        return ea.name < eb.name;
    });
    // Starting from one fresh page discards any earlier layout, so packing can be repeated.
    pages.assign(1, Page{});
    int x = 0, shelfY = 0, shelfHeight = 0;
    for (size_t i : order) {
        Entry& e = entries[i];
        int w = e.width + 2 * PADDING, h = e.height + 2 * PADDING;
        // Rejecting oversized pictures here guarantees that each remaining one fits at the start
        // of an empty page.
        if (w > PAGE_WIDTH || h > MAX_PAGE) {
            std::cerr << "gen-ui-sprites: " << e.name << " is larger than a page\n";
            return false;
        }
        // The shelf is full, so the next one starts below it. On a page 1024 wide, a cell of 200
        // at x = 900 would end at 1100 and wraps to x = 0.
        if (x + w > PAGE_WIDTH) {
            x = 0;
            shelfY += shelfHeight;
            shelfHeight = 0;
        }
        // This test must follow the wrap, which may have moved shelfY down. Heights only fall
        // along the sorted order, so a shelf never grows after its first picture and a page can
        // only overflow when a new shelf opens.
        if (shelfY + h > MAX_PAGE) {
            pages.push_back(Page{});
            x = shelfY = shelfHeight = 0;
        }
        e.page = static_cast<int>(pages.size()) - 1;
        e.x = x;
        e.y = shelfY;
        x += w;
        shelfHeight = std::max(shelfHeight, h);
        pages.back().height = std::max(pages.back().height, shelfY + h);
    }
    // Done last, because the loop above still needs the exact used height. Write allocates the
    // rounded height, and the extra rows stay transparent.
    for (Page& p : pages) p.height = NextPowerOfTwo(p.height);
    return true;
}

std::string Atlas::Index() const {
    // Sorting pointers leaves the entries themselves in the order they were added.
    std::vector<const Entry*> byName;
    for (const Entry& e : entries) byName.push_back(&e);
    std::sort(byName.begin(), byName.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });

    nlohmann::json pageNames = nlohmann::json::array();
    for (size_t i = 0; i < pages.size(); ++i) pageNames.push_back("sprites_" + std::to_string(i) + ".png");

    // One sprite per line, so a change to one picture is one changed line.
    std::string out = "{ \"pixelsPerUnit\": " + nlohmann::json(PIXELS_PER_UNIT).dump() + ",\n";
    out += "  \"pages\": " + pageNames.dump() + ",\n";
    out += "  \"sprites\": {\n";
    for (size_t i = 0; i < byName.size(); ++i) {
        const Entry& e = *byName[i];
        // The ordered type prints the fields in the order they are set here, where plain json
        // would sort them by key.
        nlohmann::ordered_json s;
        s["page"] = e.page;
        // The padding is skipped so that the rectangle covers only the picture: with a padding of
        // 2, a cell at x = 100 is listed at 102.
        s["rect"] = {e.x + PADDING, e.y + PADDING, e.width, e.height};
        s["border"] = e.border;
        // Four decimals: the shortest text that names the same point to a tenth of a pixel.
        auto fraction = [](float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; };
        // Rounding happens in double because a float such as 0.3333f would print with a long tail
        // of digits once widened.
        s["pivot"] = {fraction(e.pivot.x), fraction(e.pivot.y)};
        out += "    " + nlohmann::json(e.name).dump() + ": " + s.dump() + (i + 1 < byName.size() ? ",\n" : "\n");
    }
    out += "  } }\n";
    return out;
}

// Stops at the first failure, and pages already written stay on disk.
bool Atlas::Write(const std::filesystem::path& folder) {
    if (!Pack()) return false;
    std::error_code ec;
    // The error code keeps this call from throwing; a folder that could not be made shows up as a
    // failed PNG write below.
    std::filesystem::create_directories(folder, ec);
    for (size_t p = 0; p < pages.size(); ++p) {
        const int h = pages[p].height;
        // Transparent white where nothing is drawn, like the pictures' own margins.
        std::vector<uint8_t> image(static_cast<size_t>(PAGE_WIDTH) * h * 4, 255);
        for (size_t i = 3; i < image.size(); i += 4) image[i] = 0;
        for (const Entry& e : entries) {
            if (e.page != static_cast<int>(p)) continue;
            const int w = e.width + 2 * PADDING, rows = e.height + 2 * PADDING;
            for (int y = 0; y < rows; ++y) {
                // Copies one whole row, padding included, at four bytes per pixel. It overwrites
                // rather than blends, which works because Pack's cells do not overlap.
                std::copy_n(e.pixels.begin() + static_cast<ptrdiff_t>(y) * w * 4, w * 4,
                            image.begin() + (static_cast<ptrdiff_t>(e.y + y) * PAGE_WIDTH + e.x) * 4);
            }
        }
        std::string path = (folder / ("sprites_" + std::to_string(p) + ".png")).string();
        stbi_write_png_compression_level = 9;
        if (!stbi_write_png(path.c_str(), PAGE_WIDTH, h, 4, image.data(), PAGE_WIDTH * 4)) {
            std::cerr << "gen-ui-sprites: cannot write " << path << "\n";
            return false;
        }
    }
    // Binary mode keeps each newline a single byte on Windows too, so the index has the same bytes
    // on every platform.
    std::ofstream index(folder / "sprites.json", std::ios::binary);
    index << Index();
    if (!index) {
        std::cerr << "gen-ui-sprites: cannot write " << (folder / "sprites.json").string() << "\n";
        return false;
    }
    return true;
}
