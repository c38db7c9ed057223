// Reads the text of a window off the screen and compares each string with a drawing of the same
// string made from GetGlyphOutline's glyphs in the system's own UI face, each glyph whole (its
// picture and its box come from one call): the reference the program's text must match. A
// plain Win32 program: it shares nothing with Kvarilan.
//   text_check light|dark OUTDIR < CHECKS
// light or dark: whether text is darker or lighter than its ground. The first line of CHECKS is
// the window's title, in UTF-8; each line after it:  [@N] X0 Y0 X1 Y1 PIXELS WEIGHT STRETCH TEXT
//   X0 Y0 X1 Y1  where to look, in the window's client area, in pixels at 100 % (96 DPI); from
//                where check N's text was found when @N leads the line
//   PIXELS       the font's pixel size at 100 %; WEIGHT: 400 regular, 700 bold, a "u" after it
//                for text underlined
//   STRETCH      100 for the face as it is; "fit" where the program may condense the face to fit
//                its boxes: the stretch that matches best is found once per size and weight
//   TEXT         the rest of the line, in UTF-8
// The string is found where it matches the reference best, then each glyph where it fits
// within a few pixels sideways. Every stroke of the reference must have ink beside it on screen
// (a glyph cut short or missing a part leaves strokes bare), bold text must carry a sixth more
// ink than the regular face (regular text stays below what bold gives), and the height must be
// the reference's. Prints a line per check and exits 1 when any fails; KVARILAN_TEXT_PICTURES
// keeps, and a failed check always leaves, the screen's crop and the reference in OUTDIR as PGM.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The offset of pixel X, Y in rows WIDTH long.
std::size_t Index(int x, int y, int width) {
    return std::size_t(y) * std::size_t(width) + std::size_t(x);
}

// Ink: how far a pixel stands from its ground, 0 to 1.
struct Ink {
    int width = 0, height = 0;
    std::vector<double> value;
    double at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0 : value[Index(x, y, width)];
    }
};

struct Area {
    int left, top, right, bottom;  // right and bottom excluded
};

std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

double Luminance(std::uint32_t bgrx) {
    const double b = double(bgrx & 0xff), g = double((bgrx >> 8) & 0xff),
                 r = double((bgrx >> 16) & 0xff);
    return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0;
}

// The pixels of an area of a device context, as 0x00RRGGBB.
std::vector<std::uint32_t> Grab(HDC source, int x, int y, int width, int height) {
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    const auto* begin = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(begin, begin + Index(0, height, width));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// The system's UI face: the one Windows gives message boxes and dialogs.
std::wstring SystemFace() {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return metrics.lfMessageFont.lfFaceName;
}

unsigned Big16(const std::vector<char>& data, std::size_t at) {
    return at + 2 > data.size()
               ? 0u
               : unsigned(std::uint8_t(data[at])) << 8 | std::uint8_t(data[at + 1]);
}
std::uint32_t Big32(const std::vector<char>& data, std::size_t at) {
    return std::uint32_t(Big16(data, at)) << 16 | Big16(data, at + 2);
}

// Whether Windows' list of installed fonts names a bold file for FACE: Qt's FreeType engine
// finds its files there, and makes bold itself from the regular face when none is listed.
bool HasBoldFile(const std::wstring& face) {
    HKEY fonts = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                      0, KEY_QUERY_VALUE, &fonts) != ERROR_SUCCESS)
        return true;
    const std::wstring name = face + L" Bold (TrueType)";
    const bool listed =
        RegQueryValueExW(fonts, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(fonts);
    return listed;
}

// The face GDI is asked for bold in. Where no bold file is listed, the regular face's own file
// under another family name, private to this process: GDI then has no bold face to pick and
// emboldens the regular outlines, as Windows does for a face with no bold file (and as Qt's
// engine does), whatever bold file Wine keeps in its own fonts folder outside the list (Wine 10
// loads its tahomabd.ttf from there, whose Cyrillic is regular).
std::wstring BoldFace(const std::wstring& face) {
    static std::map<std::wstring, std::wstring> made;
    if (auto known = made.find(face); known != made.end())
        return known->second;
    std::wstring bold = face;
    if (!HasBoldFile(face)) {
        HDC dc = CreateCompatibleDC(nullptr);
        LOGFONTW regular = {};
        regular.lfHeight = -32;
        regular.lfWeight = FW_NORMAL;
        regular.lfCharSet = DEFAULT_CHARSET;
        face.copy(regular.lfFaceName, LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectW(&regular);
        HGDIOBJ old = SelectObject(dc, font);
        const DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
        std::vector<char> file(size == GDI_ERROR ? 0 : size);
        if (!file.empty() && GetFontData(dc, 0, 0, file.data(), size) != size)
            file.clear();
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
        // The family's names (family, full, PostScript, typographic, WWS) renamed in place: the
        // first letter only, so no length or offset changes.
        std::wstring renamed;
        const unsigned tables = Big16(file, 4);
        for (unsigned t = 0; t < tables; ++t) {
            const std::size_t entry = 12 + 16 * std::size_t(t);
            if (file.size() < entry + 16 || std::string(&file[entry], 4) != "name")
                continue;
            const std::size_t table = Big32(file, entry + 8);
            const unsigned count = Big16(file, table + 2);
            const std::size_t strings = table + Big16(file, table + 4);
            for (unsigned r = 0; r < count; ++r) {
                const std::size_t record = table + 6 + 12 * std::size_t(r);
                const unsigned platform = Big16(file, record), id = Big16(file, record + 6);
                const unsigned length = Big16(file, record + 8);
                const std::size_t at = strings + Big16(file, record + 10);
                if ((id != 1 && id != 4 && id != 6 && id != 16 && id != 21) || length == 0 ||
                    at + length > file.size())
                    continue;
                const bool wide = platform != 1;  // Unicode and Windows: UTF-16BE
                char& first = file[wide ? at + 1 : at];
                first = first == 'Q' ? 'R' : 'Q';
                if (id == 1 && platform == 3 && renamed.empty()) {
                    for (std::size_t i = 0; i + 1 < length; i += 2)
                        renamed += wchar_t(Big16(file, at + i));
                }
            }
        }
        DWORD added = 0;
        if (!renamed.empty() &&
            AddFontMemResourceEx(file.data(), DWORD(file.size()), nullptr, &added) && added > 0)
            bold = renamed;
        else
            std::fprintf(stderr, "could not make a face with no bold file from %ls\n",
                         face.c_str());
    }
    return made[face] = bold;
}

HFONT MakeFont(const std::wstring& wanted, int pixels, int weight) {
    const std::wstring face = weight >= 600 ? BoldFace(wanted) : wanted;
    LOGFONTW font = {};
    font.lfHeight = -pixels;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

FIXED Fixed(double value) {
    const auto whole = static_cast<std::int32_t>(std::lround(value * 65536.0));
    FIXED fixed;
    fixed.value = static_cast<short>(whole >> 16);
    fixed.fract = static_cast<WORD>(whole & 0xffff);
    return fixed;
}

// A glyph's box in the reference.
struct Box {
    int left, top, width, height;
    bool afterSpace = false;  // a space's width lies before it
};

// The reference drawing of a string, and where each of its glyphs lies in it.
struct Drawing {
    Ink ink;
    std::vector<Box> glyphs;
    int underline = -1;  // the underline's first row, if any
};

// Where each glyph of TEXT starts, and the last ends, in pixels at SCALE from the first, as Qt
// lays out text hinted vertically only: by the face's own widths, with kerning; a stretch below
// 100 narrows the widths. DC holds the font at the scaled size, rounded.
std::vector<double> Placement(int pixels, double scale, int stretch, const std::wstring& text,
                              HDC dc) {
    const double narrowing = stretch / 100.0;
    std::vector<double> places;
    double pen = 0;
    std::vector<KERNINGPAIR> pairs(GetKerningPairsW(dc, 0, nullptr));
    if (!pairs.empty())
        GetKerningPairsW(dc, DWORD(pairs.size()), pairs.data());
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    // The selected font is at the scaled size rounded; widths to a 64th of a pixel.
    const double size = metrics.tmHeight - metrics.tmInternalLeading;
    const double rest = pixels * scale / size;
    const MAT2 measured = {Fixed(64 * rest * narrowing), Fixed(0), Fixed(0), Fixed(64 * rest)};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0) {
            for (const KERNINGPAIR& pair : pairs) {
                if (pair.wFirst == text[i - 1] && pair.wSecond == text[i])
                    pen += pair.iKernAmount * rest * narrowing;
            }
        }
        places.push_back(pen);
        GLYPHMETRICS glyph = {};
        GetGlyphOutlineW(dc, text[i], GGO_METRICS | GGO_UNHINTED, &glyph, 0, nullptr, &measured);
        pen += glyph.gmCellIncX / 64.0;
    }
    places.push_back(pen);
    return places;
}

// The reference: each glyph of TEXT as GetGlyphOutline draws it in gray levels, whole (its
// picture and its box come from the same call), where Placement puts it: at 100 % hinted, as
// Qt's engine draws it there; at any other scale unhinted, as Qt draws glyphs through a scale.
// A stretch below 100 narrows glyphs and widths alike.
Drawing Reference(const std::wstring& face, int pixels, double scale, int weight, bool underline,
                  int stretch, const std::wstring& text) {
    const double scaled = pixels * scale;
    const int size = std::max(1, int(std::lround(scaled)));
    const double rest = scaled / size, narrowing = stretch / 100.0;
    const UINT hinting = scale == 1.0 ? 0 : GGO_UNHINTED;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HFONT font = MakeFont(face, size, weight);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const std::vector<double> places = Placement(pixels, scale, stretch, text, dc);
    const int pad = 2 * size;
    const int width = int(text.size()) * 2 * size + 2 * pad;
    const int height = int(std::ceil(metrics.tmHeight * rest)) + 2 * pad;
    Ink canvas;
    canvas.width = width, canvas.height = height;
    canvas.value.assign(Index(0, height, width), 0.0);
    std::vector<Box> boxes;
    const MAT2 drawn = {Fixed(rest * narrowing), Fixed(0), Fixed(0), Fixed(rest)};
    const int baseline = pad + int(std::lround(metrics.tmAscent * rest));
    for (std::size_t i = 0; i < text.size(); ++i) {
        GLYPHMETRICS glyph = {};
        const UINT format = GGO_GRAY8_BITMAP | hinting;
        const DWORD bytes = GetGlyphOutlineW(dc, text[i], format, &glyph, 0, nullptr, &drawn);
        const int x0 = pad + int(std::lround(places[i]));
        if (bytes != GDI_ERROR && bytes > 0) {
            std::vector<BYTE> bitmap(bytes);
            GetGlyphOutlineW(dc, text[i], format, &glyph, bytes, bitmap.data(), &drawn);
            const int stride = (int(glyph.gmBlackBoxX) + 3) & ~3;
            const int glyphWidth = int(glyph.gmBlackBoxX), glyphHeight = int(glyph.gmBlackBoxY);
            const int left = x0 + glyph.gmptGlyphOrigin.x;
            const int top = baseline - glyph.gmptGlyphOrigin.y;
            boxes.push_back({left, top, glyphWidth, glyphHeight, i > 0 && text[i - 1] == L' '});
            for (int y = 0; y < glyphHeight; ++y) {
                for (int x = 0; x < glyphWidth; ++x) {
                    const int cx = left + x, cy = top + y;
                    if (cx < 0 || cy < 0 || cx >= width || cy >= height)
                        continue;
                    double& v = canvas.value[Index(cx, cy, width)];
                    v = std::min(1.0, v + bitmap[Index(x, y, stride)] / 64.0);
                }
            }
        }
    }
    OUTLINETEXTMETRICW outline = {};
    outline.otmSize = sizeof(outline);
    int underlineTop = -1;
    if (underline && GetOutlineTextMetricsW(dc, sizeof(outline), &outline)) {
        const int top = baseline - int(std::lround(outline.otmsUnderscorePosition * rest));
        underlineTop = top;
        const int thickness = std::max(1, int(std::lround(outline.otmsUnderscoreSize * rest)));
        for (int y = top; y < top + thickness && y < height; ++y) {
            const int end = pad + int(std::lround(places.back()));
            for (int x = pad; x < end && x < width; ++x)
                canvas.value[Index(x, y, width)] = 1.0;
        }
    }
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (canvas.at(x, y) > 0.02) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    Drawing drawing;
    if (right >= left) {
        Ink& ink = drawing.ink;
        ink.width = right - left + 1, ink.height = bottom - top + 1;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x)
                ink.value.push_back(canvas.at(x, y));
        }
        for (Box box : boxes)
            drawing.glyphs.push_back(
                {box.left - left, box.top - top, box.width, box.height, box.afterSpace});
        if (underlineTop >= 0)
            drawing.underline = underlineTop - top;
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return drawing;
}

// Ink of the screen's area against its ground, the commonest shade there: text on a field's white
// and on the window's grey alike.
Ink ScreenInk(const std::vector<std::uint32_t>& pixels, int width, const Area& area, bool dark) {
    Ink ink;
    ink.width = area.right - area.left, ink.height = area.bottom - area.top;
    std::vector<double> shade;
    std::map<int, int> counts;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const double l = Luminance(pixels[Index(x, y, width)]);
            shade.push_back(l);
            ++counts[int(std::lround(l * 255))];
        }
    }
    const double ground =
        double(std::max_element(counts.begin(), counts.end(),
                                [](auto& a, auto& b) { return a.second < b.second; })
                   ->first) /
        255.0;
    const double range = dark ? 1.0 - ground : ground;
    for (double l : shade)
        ink.value.push_back(std::clamp((dark ? l - ground : ground - l) / range, 0.0, 1.0));
    return ink;
}

struct Match {
    int x = 0, y = 0;
    double score = -1;
};

// Sums of squares over every rectangle, from the sums to each corner.
// Sums of a function of the ink over every rectangle, from the sums to each corner.
class AreaSums {
  public:
    template <class F>
    AreaSums(const Ink& ink, F f) : w_(ink.width + 1), sums_(Index(0, ink.height + 1, w_)) {
        for (int y = 0; y < ink.height; ++y) {
            for (int x = 0; x < ink.width; ++x) {
                sums_[at(x + 1, y + 1)] =
                    f(ink.at(x, y)) + sums_[at(x + 1, y)] + sums_[at(x, y + 1)] - sums_[at(x, y)];
            }
        }
    }
    double over(int x, int y, int width, int height) const {
        return sums_[at(x + width, y + height)] - sums_[at(x + width, y)] -
               sums_[at(x, y + height)] + sums_[at(x, y)];
    }

  private:
    std::size_t at(int x, int y) const { return Index(x, y, w_); }
    int w_;
    std::vector<double> sums_;
};

// Correlation of the reference with the screen at X, Y, both less their means, so that a flat
// ground never looks like text.
struct Correlator {
    struct Point {
        int x, y;
        double v;
    };
    const Ink& screen;
    const Ink& reference;
    AreaSums sums{screen, [](double v) { return v; }};
    AreaSums squares{screen, [](double v) { return v * v; }};
    std::vector<Point> inked;
    double n = 0, mean = 0, spread = 0;  // the reference's size, mean and deviations squared

    Correlator(const Ink& s, const Ink& r) : screen(s), reference(r) {
        n = double(reference.width) * reference.height;
        double sum = 0, square = 0;
        for (int y = 0; y < reference.height; ++y) {
            for (int x = 0; x < reference.width; ++x) {
                const double v = reference.at(x, y);
                sum += v, square += v * v;
                if (v > 0.02)
                    inked.push_back({x, y, v});
            }
        }
        mean = sum / n;
        spread = square - n * mean * mean;
    }
    double at(int x, int y) const {
        const double sum = sums.over(x, y, reference.width, reference.height);
        const double screenSpread =
            squares.over(x, y, reference.width, reference.height) - sum * sum / n;
        if (screenSpread <= 1e-9 || spread <= 1e-9)
            return 0;
        double cross = 0;
        const double* corner = screen.value.data() + Index(x, y, screen.width);
        for (const Point& p : inked)
            cross += p.v * corner[Index(p.x, p.y, screen.width)];
        // Σ(r - r̄)(s - s̄) = Σ r·s - r̄·Σ s
        return (cross - mean * sum) / std::sqrt(spread * screenSpread);
    }
};

// Half the size, each pixel the mean of four.
Ink Halved(const Ink& ink) {
    Ink half;
    half.width = ink.width / 2, half.height = ink.height / 2;
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            half.value.push_back((ink.at(2 * x, 2 * y) + ink.at(2 * x + 1, 2 * y) +
                                  ink.at(2 * x, 2 * y + 1) + ink.at(2 * x + 1, 2 * y + 1)) /
                                 4);
        }
    }
    return half;
}

// Where the reference lies in the screen's ink: the best normalised correlation, looked for at
// half size first, then around the best few places found there.
Match Find(const Ink& screen, const Ink& reference) {
    Match best;
    if (reference.width > screen.width || reference.height > screen.height)
        return best;
    const Ink screenHalf = Halved(screen), referenceHalf = Halved(reference);
    std::vector<Match> coarse;
    const bool whole = reference.height < 24;  // small text: half size loses it
    if (!whole) {
        const Correlator half(screenHalf, referenceHalf);
        for (int y = 0; y + referenceHalf.height <= screenHalf.height; ++y) {
            for (int x = 0; x + referenceHalf.width <= screenHalf.width; ++x)
                coarse.push_back({x, y, half.at(x, y)});
        }
        constexpr std::size_t kKept = 24;
        const std::size_t kept = std::min(kKept, coarse.size());
        std::partial_sort(coarse.begin(), coarse.begin() + std::ptrdiff_t(kept), coarse.end(),
                          [](const Match& a, const Match& b) { return a.score > b.score; });
        coarse.resize(kept);
    } else {
        coarse.push_back({0, 0, 0});
    }
    const Correlator full(screen, reference);
    for (const Match& m : coarse) {
        const int x0 = whole ? 0 : std::max(0, 2 * m.x - 3);
        const int y0 = whole ? 0 : std::max(0, 2 * m.y - 3);
        const int x1 = whole ? screen.width : std::min(screen.width, 2 * m.x + 4);
        const int y1 = whole ? screen.height : std::min(screen.height, 2 * m.y + 4);
        for (int y = y0; y < y1 && y + reference.height <= screen.height; ++y) {
            for (int x = x0; x < x1 && x + reference.width <= screen.width; ++x) {
                const double score = full.at(x, y);
                if (score > best.score)
                    best = {x, y, score};
            }
        }
    }
    return best;
}

struct Verdict {
    Match match;
    double glyphs = 0;   // the mean correlation of a glyph with the screen, each where it fits
    double worst = 0;    // and the worst
    double missing = 1;  // share of the reference's strokes with no ink on screen beside them
    double weight = 0;   // the screen's ink over the reference's
    int heightScreen = 0, heightReference = 0;
};

// Rows that hold a stroke, where ink of FULL is a stroke's own.
std::pair<int, int> InkedRows(const Ink& ink, double full, int left, int top, int width,
                              int height) {
    int first = -1, last = -1;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            if (ink.at(x, y) >= 0.25 * full) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// The string where it fits best, then glyph by glyph: each glyph may sit a few pixels aside from
// where the reference's advances put it (rounding, kerning), never above or below, so that a
// glyph cut short cannot hide by moving.
Verdict Judge(const Ink& screen, const Drawing& drawing) {
    const Ink& reference = drawing.ink;
    Verdict verdict;
    verdict.match = Find(screen, reference);
    if (verdict.match.score < 0)
        return verdict;
    const int oy = verdict.match.y;
    int ox = verdict.match.x;  // follows the glyphs found so far
    // The text's own colour is its fullest ink: pale text on a dark ground is no lighter for it.
    double full = 0;
    for (int y = -1; y <= reference.height; ++y) {
        for (int x = -1; x <= reference.width; ++x)
            full = std::max(full, screen.at(ox + x, oy + y));
    }
    if (full <= 0)
        return verdict;
    int strokes = 0, missing = 0;
    double inkScreen = 0, inkReference = 0;
    verdict.worst = 1;
    double sum = 0;
    for (const Box& box : drawing.glyphs) {
        double best = -1;
        int bestX = ox;
        // A space's width is rounded on its own, wider or narrower by a pixel or two.
        // A dot is too small to place itself: it stays where the glyph before it puts it.
        const int aside = box.width * box.height < 9 ? 0 : box.afterSpace ? 5 : 3;
        for (int dx = -aside; dx <= aside; ++dx) {
            double cross = 0, own = 0, other = 0;
            for (int y = box.top; y < box.top + box.height; ++y) {
                for (int x = box.left; x < box.left + box.width; ++x) {
                    const double r = reference.at(x, y), v = screen.at(ox + dx + x, oy + y);
                    cross += r * v, own += r * r, other += v * v;
                }
            }
            const double score = own > 0 && other > 0 ? cross / std::sqrt(own * other) : 0;
            if (score > best)
                best = score, bestX = ox + dx;
        }
        if (best < 0)
            continue;
        ox = bestX;
        verdict.worst = std::min(verdict.worst, best);
        sum += best;
        for (int y = box.top; y < box.top + box.height; ++y) {
            for (int x = box.left; x < box.left + box.width; ++x) {
                const double r = reference.at(x, y);
                // The weight is the glyphs', not the underline's.
                if (drawing.underline < 0 || y < drawing.underline - 1) {
                    inkReference += r;
                    inkScreen += screen.at(ox + x, oy + y) / full;
                }
                if (r < 0.5)
                    continue;
                ++strokes;
                // Ink beside it, summed: a thin stroke placed between pixels shares itself out.
                double beside = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx)
                        beside += screen.at(ox + x + dx, oy + y + dy);
                }
                if (beside < 0.3 * full)
                    ++missing;
            }
        }
    }
    verdict.glyphs = drawing.glyphs.empty() ? 0 : sum / double(drawing.glyphs.size());
    verdict.missing = strokes ? double(missing) / strokes : 1.0;
    verdict.weight = inkReference > 0 ? inkScreen / inkReference : 0;
    const int mx = verdict.match.x;
    const auto [top, bottom] =
        InkedRows(screen, full, mx, oy - 1, reference.width, reference.height + 2);
    verdict.heightScreen = top < 0 ? 0 : bottom - top + 1;
    const auto [rtop, rbottom] = InkedRows(reference, 1, 0, 0, reference.width, reference.height);
    verdict.heightReference = rtop < 0 ? 0 : rbottom - rtop + 1;
    return verdict;
}

void WritePgm(const std::string& path, const Ink& ink, int left, int top, int width, int height) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fprintf(file, "P5\n%d %d\n255\n", width, height);
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x)
                std::fputc(255 - int(std::lround(ink.at(x, y) * 255)), file);
        }
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Each line out at once: what was checked before a crash still reaches the test's log.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::string title;
    if (argc != 3 || !std::getline(std::cin, title)) {
        std::fputs("usage: text_check light|dark OUTDIR < CHECKS\n", stderr);
        return 2;
    }
    SetProcessDPIAware();
    const bool dark = std::string(argv[1]) == "dark";
    const std::string out = argv[2];
    HWND window = FindWindowW(nullptr, Wide(title).c_str());
    if (!window) {
        std::fprintf(stderr, "no window «%s»\n", title.c_str());
        return 1;
    }
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    HDC screenDc = GetDC(nullptr);
    const double scale = GetDeviceCaps(screenDc, LOGPIXELSY) / 96.0;
    const int width = client.right, height = client.bottom;
    const std::vector<std::uint32_t> pixels = Grab(screenDc, origin.x, origin.y, width, height);
    ReleaseDC(nullptr, screenDc);
    const std::wstring face = SystemFace();
    std::printf("window %dx%d at %.2fx, face %ls\n", width, height, scale, face.c_str());

    const char* pictures = std::getenv("KVARILAN_TEXT_PICTURES");
    const std::string keep = pictures ? pictures : "";
    if (!keep.empty()) {
        const Ink whole = ScreenInk(pixels, width, {0, 0, width, height}, dark);
        WritePgm(out + "/window.pgm", whole, 0, 0, width, height);
    }
    std::map<std::tuple<int, int, int>, int> fitted;   // (pixels, drawn, asked) -> stretch
    std::map<std::string, std::pair<int, int>> found;  // check number -> where its text lies
    int failures = 0, number = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string anchor;
        double x0, y0, x1, y1;
        int pixels100;
        std::string weightText, stretchText;
        if (!line.empty() && line[0] == '@')
            fields >> anchor;
        if (!(fields >> x0 >> y0 >> x1 >> y1 >> pixels100 >> weightText >> stretchText))
            continue;
        const int weight = std::atoi(weightText.c_str());
        const bool underline = weightText.back() == 'u';
        std::string text;
        std::getline(fields >> std::ws, text);
        ++number;
        int ax = 0, ay = 0;  // the anchor's text, in screen pixels
        if (!anchor.empty()) {
            const auto where = found.find(anchor.substr(1));
            if (where == found.end()) {
                std::printf("FAIL %2d «%s»: no check %s to look from\n", number, text.c_str(),
                            anchor.c_str());
                ++failures;
                continue;
            }
            ax = where->second.first, ay = where->second.second;
        }
        const Area area = {std::clamp(ax + int(std::floor(x0 * scale)), 0, width),
                           std::clamp(ay + int(std::floor(y0 * scale)), 0, height),
                           std::clamp(ax + int(std::ceil(x1 * scale)), 0, width),
                           std::clamp(ay + int(std::ceil(y1 * scale)), 0, height)};
        const Ink screen = ScreenInk(pixels, width, area, dark);
        const std::wstring wide = Wide(text);
        // The stretch a drawing in WEIGHT fits best, found once per size and weight.
        const auto stretchFor = [&](int asked) {
            if (stretchText != "fit")
                return 100;
            const auto key = std::make_tuple(pixels100, weight, asked);
            if (auto fit = fitted.find(key); fit != fitted.end())
                return fit->second;
            // Every other stretch down to the program's narrowest, 70, then beside the best.
            double best = -1;
            int stretch = 100;
            const auto tryStretch = [&](int s) {
                const Verdict tried =
                    Judge(screen, Reference(face, pixels100, scale, asked, underline, s, wide));
                if (tried.match.score + tried.glyphs > best)
                    best = tried.match.score + tried.glyphs, stretch = s;
            };
            for (int s = 100; s >= 70; s -= 2)
                tryStretch(s);
            for (const int s : {stretch - 1, stretch + 1}) {
                if (s >= 70 && s <= 100)
                    tryStretch(s);
            }
            return fitted[key] = stretch;
        };
        const int stretch = stretchFor(weight);
        const Drawing drawing = Reference(face, pixels100, scale, weight, underline, stretch, wide);
        const Ink& reference = drawing.ink;
        const Verdict v = Judge(screen, drawing);
        // Bold shows in the ink: a sixth more than the regular face's at least (each engine
        // makes bold its own way, so the bold reference's ink is no measure). Regular text stays
        // below what bold gives, with room for a short string's noise.
        const bool bold = weight >= 600;
        const Verdict regular = bold ? Judge(screen, Reference(face, pixels100, scale, 400,
                                                               underline, stretchFor(400), wide))
                                     : v;
        const bool whole = v.missing <= 0.02;
        const bool weighty = bold ? regular.weight >= 1.16 : regular.weight <= 1.3;
        // (An underline's place is each engine's own.)
        const bool tall = underline || std::abs(v.heightScreen - v.heightReference) <= 1;
        const bool there = v.match.score >= 0.4 && v.glyphs >= 0.8;
        const bool ok = whole && weighty && tall && there;
        const int x = area.left + v.match.x, y = area.top + v.match.y;
        found[std::to_string(number)] = {x, y};
        std::printf(
            "%s %2d «%s» %.1fpx w%d s%d: match %.3f at %d,%d, glyphs %.3f (worst %.3f); missing "
            "%.3f; ink %.2f, %.2f of regular; height %d/%d\n",
            ok ? "ok  " : "FAIL", number, text.c_str(), pixels100 * scale, weight, stretch,
            v.match.score, x, y, v.glyphs, v.worst, v.missing, v.weight, regular.weight,
            v.heightScreen, v.heightReference);
        failures += ok ? 0 : 1;
        if (!ok || !keep.empty()) {
            const std::string stem = out + "/" + std::to_string(number) + (ok ? "-ok" : "-fail");
            WritePgm(stem + "-screen.pgm", screen, v.match.x - 2, v.match.y - 2,
                     reference.width + 4, reference.height + 4);
            WritePgm(stem + "-reference.pgm", reference, -2, -2, reference.width + 4,
                     reference.height + 4);
            WritePgm(stem + "-area.pgm", screen, 0, 0, screen.width, screen.height);
        }
    }
    std::fflush(stdout);
    return failures ? 1 : 0;
}
