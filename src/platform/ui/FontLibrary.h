#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

enum class FontWeight { REGULAR, BOLD };

// The FreeType faces texts are drawn with, and one fallback chain per weight: a code point takes
// the first face of the chain that has it; one that no face has takes the primary face (its
// .notdef box). A library without faces is valid: every lookup answers "no face" and texts lay
// out empty. Main thread only.
class FontLibrary {
public:
    // Vertical metrics in ems (fractions of the font size), y up: descender is negative.
    struct Metrics {
        float ascender = 0.8f;
        float descender = -0.2f;
        float lineHeight = 1.0f;
    };
    // One step of a chain. `synthesizeBold` emboldens the outlines of a face that has no bold
    // of its own when it stands in a bold chain.
    struct ChainFace {
        int face = -1;
        bool synthesizeBold = false;
    };

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Shared by every text on screen; the first call loads the default set.
    static FontLibrary& Default();

    // DejaVu Sans (regular, bold) for Latin, Greek and Cyrillic, WenQuanYi Micro Hei for CJK,
    // found by FindFontFile. A missing file logs one line and the chains use what exists.
    void LoadDefaultSet();

    // Loads face `faceIndex` of a font file; its id, or -1 (logged) when FreeType refuses it.
    int LoadFace(const std::filesystem::path& file, int faceIndex = 0);
    // Replaces a weight's chain. Ids that are not loaded faces are dropped (logged).
    void SetChain(FontWeight weight, std::vector<ChainFace> chain);
    const std::vector<ChainFace>& Chain(FontWeight weight) const;

    int FaceCount() const;
    bool HasGlyph(int face, char32_t codePoint) const;
    // The chain step that draws `codePoint`: the first face having it, else the primary face
    // (which draws .notdef). face is -1 when the chain is empty.
    ChainFace FaceFor(char32_t codePoint, FontWeight weight) const;
    // From the primary face of the chain, so that mixed-script lines share one baseline.
    Metrics LineMetrics(FontWeight weight) const;
    std::string FaceName(int face) const;

    // Changes whenever faces or chains change; caches of shaped text key on it. Unique across
    // libraries, so a cache never mistakes a new library for a destroyed one at the same address.
    uint64_t Serial() const { return serial; }

    // For the shaper: a HarfBuzz font over the face at a fixed size of one pixel per font unit
    // times 64 (26.6), so shaped positions divided by UnitsPerEm()*64 are ems. Null for bad ids.
    hb_font_t* ShapingFont(int face) const;
    int UnitsPerEm(int face) const;
    // For the rasteriser: the face set to `pixelSize` pixels per em. Null for bad ids.
    FT_FaceRec_* RasterFace(int face, int pixelSize);

    // Folders searched for font files, in order: PARING_FONT_DIRS (':'-separated) first, then the
    // user's and the system's usual font folders.
    static std::vector<std::filesystem::path> SearchFolders();
    // The first file named `fileName` in SearchFolders(), each searched recursively; empty when
    // none is found.
    static std::filesystem::path FindFontFile(std::string_view fileName);

private:
    struct Face;
    FT_LibraryRec_* library = nullptr;
    std::vector<std::unique_ptr<Face>> faces;
    std::vector<ChainFace> chains[2];
    uint64_t serial;
    void Touch();
};
