// Qt 6.4's GDI engine sizes each glyph's picture by GetGlyphOutline's box and draws the glyph
// into it with ExtTextOut. Where the two disagree (grayscale smoothing under Wine; any scale
// that is not a whole number) the picture cuts the glyph: digits lose their top row, menu
// titles parts of letters. The FreeType engine measures and draws each glyph from one outline,
// as on Linux and as the window tests draw, so nothing is cut at any scale.
#include <qt_windows.h>

#include <QString>
#include <cstring>
#include <string>

#include "platform/Logging.h"
#include "platform/TextEngine.h"

namespace kvarilan::ui {
namespace {

// FreeType reads the face from its file, found through the list Windows keeps of installed fonts.
bool FaceHasFile(const wchar_t* face) {
    const std::wstring name = std::wstring(face) + L" (TrueType)";
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        if (RegGetValueW(root, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                         name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            return true;
    }
    return false;
}

}  // namespace

TextEngine ChooseTextEngine(int argc, char** argv) {
    if (GetEnvironmentVariableW(L"QT_QPA_PLATFORM", nullptr, 0) != 0) {
        qCDebug(lcTextEngine, "Qt's own choice: QT_QPA_PLATFORM chooses the platform");
        return {};
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0) {
            qCDebug(lcTextEngine, "Qt's own choice: -platform chooses the platform");
            return {};
        }
    }
    // The face Qt takes for the application's font: the one of message boxes.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        qCDebug(lcTextEngine, "Qt's own choice: the system tells no message box font");
        return {};
    }
    const wchar_t* face = metrics.lfMessageFont.lfFaceName;
    if (!FaceHasFile(face)) {
        qCDebug(lcTextEngine, "Qt's own choice: the message box font, %s, has no registered file",
                qUtf8Printable(QString::fromWCharArray(face)));
        return {};
    }
    qCDebug(lcTextEngine, "FreeType, reading the message box font, %s, from its file",
            qUtf8Printable(QString::fromWCharArray(face)));
    return {{"-platform", "windows:fontengine=freetype"}, true};
}

}  // namespace kvarilan::ui
