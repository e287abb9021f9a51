/*
 * Opens font files through FreeType, prepares them for HarfBuzz shaping and picks a face for each
 * character. Faces are appended and never removed while the library lives, so an index from
 * LoadFace stays valid and is what callers use everywhere else. Each weight has a chain of faces
 * that is tried in order. Loading a face or setting a chain gives the library a new serial. The
 * search functions at the end find the files of the default set on disk.
 */
#include "platform/ui/FontLibrary.h"

#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// One counter serves all libraries, so two libraries, or two states of one, never share a serial.
std::atomic<uint64_t> nextSerial{1};

// The default set: file names of the Debian packages fonts-dejavu-core and fonts-wqy-microhei.
constexpr const char* DEJAVU_REGULAR = "DejaVuSans.ttf";
constexpr const char* DEJAVU_BOLD = "DejaVuSans-Bold.ttf";
constexpr const char* CJK_COLLECTION = "wqy-microhei.ttc";

// Empty entries are skipped, so "a::b" gives a and b, and a null list gives none.
std::vector<fs::path> SplitPathList(const char* list) {
    std::vector<fs::path> out;
    if (!list) return out;
    std::string_view rest(list);
    while (!rest.empty()) {
        size_t colon = rest.find(':');
        std::string_view part = rest.substr(0, colon);
        if (!part.empty()) out.emplace_back(std::string(part));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return out;
}

}  // namespace

// Holds plain handles without freeing them: the library's destructor does that, and LoadFace must
// do it on its early returns.
struct FontLibrary::Face {
    std::string name;
    FT_Face shapeFace = nullptr;
    FT_Face rasterFace = nullptr;
    hb_font_t* hbFont = nullptr;
    int unitsPerEm = 0;
    int rasterPixelSize = 0;
    Metrics metrics;
};

FontLibrary::FontLibrary() : serial(nextSerial++) {
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        Log::Error("#FontLibrary# FreeType failed to start; texts stay empty");
    }
}

// Fonts and faces are released before the FreeType library they were opened from.
FontLibrary::~FontLibrary() {
    for (auto& f : faces) {
        hb_font_destroy(f->hbFont);
        FT_Done_Face(f->shapeFace);
        FT_Done_Face(f->rasterFace);
    }
    faces.clear();
    if (library) FT_Done_FreeType(library);
}

FontLibrary& FontLibrary::Default() {
    // Allocated once and never deleted, so the fonts remain usable while other static objects are
    // destroyed at exit.
    static FontLibrary* instance = [] {
        auto* lib = new FontLibrary();
        lib->LoadDefaultSet();
        return lib;
    }();
    return *instance;
}

void FontLibrary::Touch() {
    serial = nextSerial++;
}

// Returns the index of the new face, or -1 when FreeType is not running, the file can't be opened
// or the font has no outlines. Nothing is added to the list until every check has passed.
int FontLibrary::LoadFace(const fs::path& file, int faceIndex) {
    if (!library) return -1;
    auto face = std::make_unique<Face>();
    std::string path = file.string();
    if (FT_New_Face(library, path.c_str(), faceIndex, &face->shapeFace) != 0) {
        Log::Warning("#FontLibrary# Cannot open font \"" + path + "\" face " + std::to_string(faceIndex));
        return -1;
    }
    if (!FT_IS_SCALABLE(face->shapeFace) || face->shapeFace->units_per_EM == 0) {
        Log::Warning("#FontLibrary# Font \"" + path + "\" has no outlines; not used");
        FT_Done_Face(face->shapeFace);
        return -1;
    }
    // A second handle for rasterising, so changing its pixel size never disturbs the shaping face.
    if (FT_New_Face(library, path.c_str(), faceIndex, &face->rasterFace) != 0) {
        Log::Warning("#FontLibrary# Cannot open font \"" + path + "\" a second time");
        FT_Done_Face(face->shapeFace);
        return -1;
    }
    FT_Face sf = face->shapeFace;
    face->unitsPerEm = sf->units_per_EM;
    // One pixel per font unit: unhinted advances are then exact design units, independent of the
    // size a text is drawn at, so one shaping serves every size.
    FT_Set_Pixel_Sizes(sf, 0, static_cast<FT_UInt>(face->unitsPerEm));
    face->hbFont = hb_ft_font_create_referenced(sf);
    // Hinting would round advances to whole pixels and shift them away from the design values.
    hb_ft_font_set_load_flags(face->hbFont, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
    hb_ft_font_changed(face->hbFont);
    float em = static_cast<float>(face->unitsPerEm);
    face->metrics.ascender = static_cast<float>(sf->ascender) / em;
    face->metrics.descender = static_cast<float>(sf->descender) / em;
    // Metrics are fractions of the em, and the descender is normally negative. Ascender 0.8 and
    // descender -0.2 span 1.0, so a font that states a height of 0.9 still gets 1.0 and its lines
    // don't overlap.
    face->metrics.lineHeight =
        std::max(static_cast<float>(sf->height) / em, face->metrics.ascender - face->metrics.descender);
    face->name = std::string(sf->family_name ? sf->family_name : "?") + " " + (sf->style_name ? sf->style_name : "");
    faces.push_back(std::move(face));
    Touch();
    return static_cast<int>(faces.size()) - 1;
}

// Builds both chains from whichever files exist. The Latin face comes first and the CJK face fills
// the gaps; the flag is true where a face that is not bold serves in the bold chain. With only the
// regular file found, both chains use it, flagged in the bold one.
void FontLibrary::LoadDefaultSet() {
    auto load = [this](const char* name) {
        fs::path file = FindFontFile(name);
        if (file.empty()) {
            Log::Warning(std::string("#FontLibrary# Font file \"") + name +
                         "\" not found (set PARING_FONT_DIRS); falling back to the fonts that exist");
            return -1;
        }
        return LoadFace(file, 0);
    };
    int regular = load(DEJAVU_REGULAR);
    int bold = load(DEJAVU_BOLD);
    int cjk = load(CJK_COLLECTION);

    std::vector<ChainFace> regularChain, boldChain;
    if (regular >= 0)
        regularChain.push_back({regular, false});
    else if (bold >= 0)
        regularChain.push_back({bold, false});
    if (cjk >= 0) regularChain.push_back({cjk, false});

    if (bold >= 0)
        boldChain.push_back({bold, false});
    else if (regular >= 0)
        boldChain.push_back({regular, true});
    if (cjk >= 0) boldChain.push_back({cjk, true});

    if (regularChain.empty()) Log::Error("#FontLibrary# No font found; texts stay empty");
    SetChain(FontWeight::REGULAR, std::move(regularChain));
    SetChain(FontWeight::BOLD, std::move(boldChain));
}

void FontLibrary::SetChain(FontWeight weight, std::vector<ChainFace> chain) {
    // Filtering here is what lets LineMetrics index the faces without a check of its own.
    std::erase_if(chain, [this](const ChainFace& c) {
        bool bad = c.face < 0 || c.face >= FaceCount();
        if (bad)
            Log::Warning("#FontLibrary# Chain names face " + std::to_string(c.face) + ", which is not loaded; dropped");
        return bad;
    });
    chains[static_cast<int>(weight)] = std::move(chain);
    Touch();
}

const std::vector<FontLibrary::ChainFace>& FontLibrary::Chain(FontWeight weight) const {
    return chains[static_cast<int>(weight)];
}

int FontLibrary::FaceCount() const {
    return static_cast<int>(faces.size());
}

bool FontLibrary::HasGlyph(int face, char32_t codePoint) const {
    if (face < 0 || face >= FaceCount()) return false;
    // FreeType returns glyph index 0 for a character the font lacks.
    return FT_Get_Char_Index(faces[static_cast<size_t>(face)]->shapeFace, codePoint) != 0;
}

FontLibrary::ChainFace FontLibrary::FaceFor(char32_t codePoint, FontWeight weight) const {
    const auto& chain = Chain(weight);
    for (const ChainFace& c : chain) {
        if (HasGlyph(c.face, codePoint)) return c;
    }
    // When no face has the character, the first one is used and shows its missing-glyph shape. An
    // empty chain gives a default ChainFace.
    return chain.empty() ? ChainFace{} : chain.front();
}

FontLibrary::Metrics FontLibrary::LineMetrics(FontWeight weight) const {
    const auto& chain = Chain(weight);
    if (chain.empty()) return {};
    // Only the first face counts, so a line keeps its height when some characters come from a
    // fallback face.
    return faces[static_cast<size_t>(chain.front().face)]->metrics;
}

std::string FontLibrary::FaceName(int face) const {
    if (face < 0 || face >= FaceCount()) return {};
    return faces[static_cast<size_t>(face)]->name;
}

// The library keeps ownership of the returned font, so callers must not destroy it.
hb_font_t* FontLibrary::ShapingFont(int face) const {
    if (face < 0 || face >= FaceCount()) return nullptr;
    return faces[static_cast<size_t>(face)]->hbFont;
}

int FontLibrary::UnitsPerEm(int face) const {
    if (face < 0 || face >= FaceCount()) return 0;
    return faces[static_cast<size_t>(face)]->unitsPerEm;
}

// Each face has a single raster handle, so asking for another size also changes the handle
// returned earlier. Finish with one size before requesting the next.
FT_FaceRec_* FontLibrary::RasterFace(int face, int pixelSize) {
    if (face < 0 || face >= FaceCount() || pixelSize <= 0) return nullptr;
    Face& f = *faces[static_cast<size_t>(face)];
    if (f.rasterPixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(f.rasterFace, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            Log::Warning("#FontLibrary# Cannot size \"" + f.name + "\" to " + std::to_string(pixelSize) + " px");
            // Zero never matches a valid request, so the next call tries to set the size again.
            f.rasterPixelSize = 0;
            return nullptr;
        }
        f.rasterPixelSize = pixelSize;
    }
    return f.rasterFace;
}

// Lists folders in order of preference: the environment override, the user's folders, then the
// shared ones. XDG_DATA_HOME replaces ~/.local/share when set, while ~/.fonts is added whenever
// HOME is known.
std::vector<fs::path> FontLibrary::SearchFolders() {
    std::vector<fs::path> out = SplitPathList(std::getenv("PARING_FONT_DIRS"));
    const char* home = std::getenv("HOME");
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        out.push_back(fs::path(dataHome) / "fonts");
    else if (home && *home)
        out.push_back(fs::path(home) / ".local/share/fonts");
    if (home && *home) out.push_back(fs::path(home) / ".fonts");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::vector<fs::path> shared = SplitPathList(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
    for (const fs::path& d : shared) out.push_back(d / "fonts");
    for (const char* d : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        // The two system folders are added only if absent. With XDG_DATA_DIRS unset both are
        // already listed; with it set to /opt/share both are appended.
        if (std::find(out.begin(), out.end(), fs::path(d)) == out.end()) out.emplace_back(d);
    }
    return out;
}

// The first folder holding the file wins. Within a folder a direct match is tried before the
// slower walk through its subfolders, and an error during the walk moves on to the next folder. An
// empty path means not found.
fs::path FontLibrary::FindFontFile(std::string_view fileName) {
    for (const fs::path& folder : SearchFolders()) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        if (fs::path direct = folder / fileName; fs::is_regular_file(direct, ec)) return direct;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
        }
    }
    return {};
}
