// Changes the desktop as Windows' own settings do, and reads what a user would see, for the tests
// that drive the real program under Wine. A plain Win32 program: it shares nothing with Kvarilan.
//   desktop_change decimal SYMBOL      sets the decimal symbol, as Region does, and broadcasts
//                                      WM_SETTINGCHANGE "intl"
//   desktop_change app-mode dark|light sets AppsUseLightTheme, as Personalization does, and
//                                      broadcasts WM_SETTINGCHANGE "ImmersiveColorSet"
//   desktop_change high-contrast       turns high contrast on with the colours of Windows' "High
//                                      Contrast Black" theme, as Accessibility does (for a
//                                      throwaway prefix: nothing turns it off again)
//   desktop_change clipboard           prints the clipboard's text, in UTF-8
//   desktop_change pixel X Y           prints the colour at screen position X,Y as RRGGBB
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

// Returns once every top-level window has handled the message: the tests act on what follows
// from it next. A program that a busy machine keeps from its messages for seconds is not hung
// to them; the two minutes only stop a test that would wait for ever.
bool Broadcast(const wchar_t* area) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(area),
                               SMTO_NORMAL, 120000, &result) != 0;
}

int SetDecimal(const wchar_t* symbol) {
    if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol)) {
        std::fprintf(stderr, "SetLocaleInfoW failed: %lu\n", GetLastError());
        return 1;
    }
    return Broadcast(L"intl") ? 0 : 1;
}

int SetAppMode(const wchar_t* mode) {
    const bool dark = std::wcscmp(mode, L"dark") == 0;
    if (!dark && std::wcscmp(mode, L"light") != 0)
        return 2;
    const DWORD light = dark ? 0 : 1;
    const LSTATUS status = RegSetKeyValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", REG_DWORD, &light, sizeof(light));
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "RegSetKeyValueW failed: %ld\n", long(status));
        return 1;
    }
    return Broadcast(L"ImmersiveColorSet") ? 0 : 1;
}

int SetHighContrast() {
    const int elements[] = {COLOR_WINDOW,     COLOR_WINDOWTEXT, COLOR_BTNFACE,
                            COLOR_BTNTEXT,    COLOR_HIGHLIGHT,  COLOR_HIGHLIGHTTEXT,
                            COLOR_GRAYTEXT,   COLOR_HOTLIGHT,   COLOR_3DFACE,
                            COLOR_MENU,       COLOR_MENUTEXT,   COLOR_INFOBK,
                            COLOR_INFOTEXT,   COLOR_BTNSHADOW,  COLOR_BTNHIGHLIGHT,
                            COLOR_3DDKSHADOW, COLOR_3DLIGHT,    COLOR_APPWORKSPACE};
    const COLORREF colours[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(26, 235, 255),  RGB(0, 0, 0),
                                RGB(63, 242, 63),   RGB(255, 255, 0),   RGB(0, 0, 0),
                                RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)};
    static_assert(std::size(elements) == std::size(colours));
    if (!SetSysColors(int(std::size(elements)), elements, colours))
        return 1;
    wchar_t scheme[] = L"High Contrast Black";
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    contrast.dwFlags = HCF_HIGHCONTRASTON;
    contrast.lpszDefaultScheme = scheme;
    return SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof(contrast), &contrast, SPIF_SENDCHANGE)
               ? 0
               : 1;
}

int PrintClipboard() {
    if (!OpenClipboard(nullptr))
        return 1;
    int status = 1;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int bytes =
                WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
            std::string utf8(std::size_t(bytes > 0 ? bytes : 1), '\0');
            WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), bytes, nullptr, nullptr);
            std::printf("%s\n", utf8.c_str());
            GlobalUnlock(data);
            status = 0;
        }
    }
    CloseClipboard();
    return status;
}

int PrintPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    if (colour == CLR_INVALID)
        return 1;
    std::printf("%02X%02X%02X\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"decimal" && argc == 3)
        return SetDecimal(argv[2]);
    if (command == L"app-mode" && argc == 3)
        return SetAppMode(argv[2]);
    if (command == L"high-contrast" && argc == 2)
        return SetHighContrast();
    if (command == L"clipboard" && argc == 2)
        return PrintClipboard();
    if (command == L"pixel" && argc == 4)
        return PrintPixel(_wtoi(argv[2]), _wtoi(argv[3]));
    std::fputs(
        "usage: desktop_change decimal SYMBOL | app-mode dark|light | high-contrast | "
        "clipboard | pixel X Y\n",
        stderr);
    return 2;
}
