// How the windows hand what a handler threw to the program's one error report. The application
// object keeps the report (Application.h) and lies above the windows, so they reach it through
// this.
#pragma once

#include <QString>

namespace kvarilan::ui {

// What shows the reports: the application object.
class ErrorReport {
  public:
    virtual ~ErrorReport() = default;

    // Shows one error and returns; the program goes on with the next event.
    virtual void reportError(const QString& message) = 0;

    // The report's text: the message, with a full stop appended when its last character sorts
    // after "." ("Floating point overflow" -> "Floating point overflow.").
    static QString ReportText(const QString& message);
};

// Hands the exception that ended a slot to the application's error report, or to the standard
// error stream while no application shows reports. Use inside a catch (...) block.
void ReportCurrentException() noexcept;

// A slot for connect() that calls object->handler(...) and hands whatever it throws to the error
// report, so that nothing unwinds into Qt:
//     connect(page, &UnitPage::fieldChanged, this, ReportingErrors(this, &TForm1::EditChange));
template <class Object, class... Args>
auto ReportingErrors(Object* object, void (Object::*handler)(Args...)) {
    return [object, handler](Args... args) {
        try {
            (object->*handler)(args...);
        } catch (...) {
            ReportCurrentException();
        }
    };
}

}  // namespace kvarilan::ui
