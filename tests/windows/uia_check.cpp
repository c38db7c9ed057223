// Reads a window's UI Automation tree as a screen reader does: a plain Win32 UIA client
// (IUIAutomation) that shares nothing with Kvarilan.
//   uia_check TITLE walk   each element under the window, walked child by child
//   uia_check TITLE find   the same elements, by one FindAll over the window's subtree
// TITLE is the top-level window's title, in UTF-8. A line per element, in UTF-8, the window
// itself first:
//   DEPTH<TAB>CONTROL TYPE<TAB>NAME<TAB>FULL DESCRIPTION<TAB>HELP TEXT<TAB>VALUE
// DEPTH under the window (find: 1 for every element), the value empty where the element has
// none and «?» where it cannot be read. Qt hands an accessible description to UIA as the full
// description, its help text as the help text.
// A call the UI Automation core does not implement is noted once on the standard error,
//   not implemented: INTERFACE::METHOD 0xHRESULT
// and the next way to the same answer taken, as a client must where a provider is partial.
// A call that fails otherwise, or has no other way, ends the program with status 3 and a line
//   unserved: CALL 0xHRESULT
// so that the caller can tell it from a wrong answer.
#include <windows.h>
// clang-format off
#include <initguid.h>
#include <uiautomation.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kUnserved = 3;

std::string Utf8(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string utf8(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr,
                        nullptr);
    return utf8;
}

// A call that failed: what it was and its HRESULT, for the caller.
[[noreturn]] void Unserved(const char* call, HRESULT result) {
    std::fprintf(stderr, "unserved: %s 0x%08lx\n", call,
                 static_cast<unsigned long>(static_cast<ULONG>(result)));
    std::exit(kUnserved);
}

void Check(HRESULT result, const char* call) {
    if (FAILED(result))
        Unserved(call, result);
}

// Whether a call was served: a call not implemented is noted once, on the standard error, and
// the caller takes the next way to the same answer; any other failure ends the program.
bool Served(HRESULT result, const char* call) {
    if (result != E_NOTIMPL) {
        Check(result, call);
        return true;
    }
    static std::set<std::string> noted;
    if (noted.insert(call).second)
        std::fprintf(stderr, "not implemented: %s 0x%08lx\n", call,
                     static_cast<unsigned long>(static_cast<ULONG>(result)));
    return false;
}

// An interface pointer released when it goes.
template <typename T>
class Ref {
  public:
    Ref() = default;
    ~Ref() {
        if (p_)
            p_->Release();
    }
    Ref(const Ref& other) : p_(other.p_) {
        if (p_)
            p_->AddRef();
    }
    Ref& operator=(Ref other) {
        std::swap(p_, other.p_);
        return *this;
    }
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

const std::map<int, const char*>& ControlTypes() {
    static const std::map<int, const char*> names = {
        {UIA_ButtonControlTypeId, "Button"},       {UIA_CheckBoxControlTypeId, "CheckBox"},
        {UIA_ComboBoxControlTypeId, "ComboBox"},   {UIA_EditControlTypeId, "Edit"},
        {UIA_HyperlinkControlTypeId, "Hyperlink"}, {UIA_ImageControlTypeId, "Image"},
        {UIA_ListControlTypeId, "List"},           {UIA_ListItemControlTypeId, "ListItem"},
        {UIA_MenuControlTypeId, "Menu"},           {UIA_MenuBarControlTypeId, "MenuBar"},
        {UIA_MenuItemControlTypeId, "MenuItem"},   {UIA_ScrollBarControlTypeId, "ScrollBar"},
        {UIA_StatusBarControlTypeId, "StatusBar"}, {UIA_TabControlTypeId, "Tab"},
        {UIA_TabItemControlTypeId, "TabItem"},     {UIA_TextControlTypeId, "Text"},
        {UIA_ToolBarControlTypeId, "ToolBar"},     {UIA_GroupControlTypeId, "Group"},
        {UIA_CustomControlTypeId, "Custom"},       {UIA_DataGridControlTypeId, "DataGrid"},
        {UIA_WindowControlTypeId, "Window"},       {UIA_PaneControlTypeId, "Pane"},
        {UIA_TableControlTypeId, "Table"},         {UIA_TitleBarControlTypeId, "TitleBar"},
        {UIA_SeparatorControlTypeId, "Separator"}, {UIA_HeaderControlTypeId, "Header"},
    };
    return names;
}

std::string ControlTypeName(int id) {
    const auto found = ControlTypes().find(id);
    return found != ControlTypes().end() ? found->second : std::to_string(id);
}

// A property as text: a string's own, a number's digits; nothing where it has no value. False
// where the property is not served.
bool Read(IUIAutomationElement* element, PROPERTYID property, const char* id, std::string* text) {
    VARIANT value;
    VariantInit(&value);
    // What a client asks first; where it is not served, the same without the defaults UIA
    // would fill in for a provider that has no value.
    static bool current = true;
    if (!current || !Served(element->GetCurrentPropertyValue(property, &value),
                            "IUIAutomationElement::GetCurrentPropertyValue")) {
        current = false;
        const std::string call =
            std::string("IUIAutomationElement::GetCurrentPropertyValueEx(") + id + ")";
        if (!Served(element->GetCurrentPropertyValueEx(property, FALSE, &value), call.c_str()))
            return false;
    }
    text->clear();
    if (value.vt == VT_BSTR && value.bstrVal)
        *text = Utf8(std::wstring(value.bstrVal, SysStringLen(value.bstrVal)));
    else if (value.vt == VT_I4)
        *text = std::to_string(value.lVal);
    VariantClear(&value);
    return true;
}

std::string Property(IUIAutomationElement* element, PROPERTYID property, const char* id) {
    std::string text;
    if (!Read(element, property, id, &text))
        Unserved(id, E_NOTIMPL);
    return text;
}

// The element's value pattern, by GetCurrentPatternAs or else GetCurrentPattern; none where the
// element has none; false where neither is served.
bool ValuePattern(IUIAutomationElement* element, Ref<IUIAutomationValuePattern>* pattern) {
    static bool as = true;
    if (as && Served(element->GetCurrentPatternAs(UIA_ValuePatternId, IID_IUIAutomationValuePattern,
                                                  reinterpret_cast<void**>(pattern->out())),
                     "IUIAutomationElement::GetCurrentPatternAs(UIA_ValuePatternId)"))
        return true;
    as = false;
    Ref<IUnknown> unknown;
    if (!Served(element->GetCurrentPattern(UIA_ValuePatternId, unknown.out()),
                "IUIAutomationElement::GetCurrentPattern(UIA_ValuePatternId)"))
        return false;
    if (unknown)
        Check(unknown->QueryInterface(IID_IUIAutomationValuePattern,
                                      reinterpret_cast<void**>(pattern->out())),
              "IUnknown::QueryInterface(IID_IUIAutomationValuePattern)");
    return true;
}

// The value a screen reader reads out: the property, else the value pattern's own.
std::string Value(IUIAutomationElement* element) {
    static bool byProperty = true;
    std::string text;
    if (byProperty && Read(element, UIA_ValueValuePropertyId, "UIA_ValueValuePropertyId", &text))
        return text;
    byProperty = false;
    Ref<IUIAutomationValuePattern> pattern;
    if (!ValuePattern(element, &pattern))
        return "?";
    if (!pattern)
        return {};
    BSTR value = nullptr;
    Check(pattern->get_CurrentValue(&value), "IUIAutomationValuePattern::get_CurrentValue");
    if (value)
        text = Utf8(std::wstring(value, SysStringLen(value)));
    SysFreeString(value);
    return text;
}

std::string Name(IUIAutomationElement* element) {
    return Property(element, UIA_NamePropertyId, "UIA_NamePropertyId");
}

// A line per element: a tab or line break in a text would break it, and shows as a space.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

std::string Line(IUIAutomationElement* element, int depth) {
    int type = 0;
    Check(element->get_CurrentControlType(&type), "IUIAutomationElement::get_CurrentControlType");
    return std::to_string(depth) + '\t' + ControlTypeName(type) + '\t' + OneLine(Name(element)) +
           '\t' +
           OneLine(
               Property(element, UIA_FullDescriptionPropertyId, "UIA_FullDescriptionPropertyId")) +
           '\t' + OneLine(Property(element, UIA_HelpTextPropertyId, "UIA_HelpTextPropertyId")) +
           '\t' + OneLine(Value(element));
}

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
}

using Elements = std::vector<Ref<IUIAutomationElement>>;

// What FindAll found (Wine's hands back no array where it finds nothing).
Elements Found(IUIAutomationElementArray* found) {
    if (!found)
        return {};
    int length = 0;
    Check(found->get_Length(&length), "IUIAutomationElementArray::get_Length");
    Elements elements(std::size_t(length > 0 ? length : 0));
    for (int i = 0; i < length; ++i)
        Check(found->GetElement(i, elements[std::size_t(i)].out()),
              "IUIAutomationElementArray::GetElement");
    return elements;
}

// The tree under an element, as a screen reader goes through it: by the control view's walker
// (or one made for its condition, or the raw view's); where the walker does not move, by FindAll
// over each element's children.
class Tree {
  public:
    explicit Tree(IUIAutomation* automation) {
        Check(automation->CreateTrueCondition(all_.out()), "IUIAutomation::CreateTrueCondition");
        if (Served(automation->get_ControlViewWalker(walker_.out()),
                   "IUIAutomation::get_ControlViewWalker"))
            return;
        Ref<IUIAutomationCondition> control;
        if (Served(automation->get_ControlViewCondition(control.out()),
                   "IUIAutomation::get_ControlViewCondition") &&
            Served(automation->CreateTreeWalker(control.get(), walker_.out()),
                   "IUIAutomation::CreateTreeWalker(ControlViewCondition)"))
            return;
        if (!Served(automation->get_RawViewWalker(walker_.out()),
                    "IUIAutomation::get_RawViewWalker"))
            walker_ = {};
    }

    Elements children(IUIAutomationElement* element) {
        if (walker_) {
            Elements children;
            Ref<IUIAutomationElement> child;
            if (Served(walker_->GetFirstChildElement(element, child.out()),
                       "IUIAutomationTreeWalker::GetFirstChildElement")) {
                while (child) {
                    children.push_back(child);
                    Ref<IUIAutomationElement> next;
                    Check(walker_->GetNextSiblingElement(child.get(), next.out()),
                          "IUIAutomationTreeWalker::GetNextSiblingElement");
                    child = next;
                }
                return children;
            }
            walker_ = {};
        }
        Ref<IUIAutomationElementArray> found;
        Check(element->FindAll(TreeScope_Children, all_.get(), found.out()),
              "IUIAutomationElement::FindAll(TreeScope_Children)");
        return Found(found.get());
    }

    // Each element under ELEMENT, depth first, with its depth.
    void walk(IUIAutomationElement* element, int depth,
              const std::function<void(IUIAutomationElement*, int)>& visit) {
        for (const Ref<IUIAutomationElement>& child : children(element)) {
            visit(child.get(), depth + 1);
            walk(child.get(), depth + 1, visit);
        }
    }

    // Every element under ELEMENT, by one FindAll over its descendants.
    Elements descendants(IUIAutomationElement* element) {
        Ref<IUIAutomationElementArray> found;
        Check(element->FindAll(TreeScope_Descendants, all_.get(), found.out()),
              "IUIAutomationElement::FindAll(TreeScope_Descendants)");
        return Found(found.get());
    }

  private:
    Ref<IUIAutomationCondition> all_;
    Ref<IUIAutomationTreeWalker> walker_;
};

int Run(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: uia_check TITLE walk|find\n");
        return 2;
    }
    const std::wstring title = argv[1], command = argv[2];
    if (command != L"walk" && command != L"find") {
        std::fprintf(stderr, "unknown command «%s»\n", Utf8(command).c_str());
        return 2;
    }
    HWND hwnd = FindWindowW(nullptr, title.c_str());
    if (!hwnd) {
        std::fprintf(stderr, "no window «%s»\n", Utf8(title).c_str());
        return 1;
    }
    Check(CoInitializeEx(nullptr, COINIT_MULTITHREADED), "CoInitializeEx");
    Ref<IUIAutomation> automation;
    Check(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                           reinterpret_cast<void**>(automation.out())),
          "CoCreateInstance(CLSID_CUIAutomation)");
    Ref<IUIAutomationElement> window;
    Check(automation->ElementFromHandle(hwnd, window.out()), "IUIAutomation::ElementFromHandle");
    if (!window)
        Unserved("IUIAutomation::ElementFromHandle (no element)", E_POINTER);

    Tree tree(automation.get());
    Print(Line(window.get(), 0));
    if (command == L"walk") {
        tree.walk(window.get(), 0,
                  [](IUIAutomationElement* element, int depth) { Print(Line(element, depth)); });
    } else {
        for (const Ref<IUIAutomationElement>& element : tree.descendants(window.get()))
            Print(Line(element.get(), 1));
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int status = Run(argc, argv);
    std::fflush(stdout);
    return status;
}
