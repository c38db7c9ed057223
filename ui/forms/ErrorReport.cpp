/*
 * Turns the exception being handled into a text and passes it to the application object if that is
 * an ErrorReport, or else prints it on the standard error stream.
 */
#include "forms/ErrorReport.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

namespace kvarilan::ui {

QString ErrorReport::ReportText(const QString& message) {
    // A final letter or digit sorts after "." and gains a full stop; a final ".", "!" or ")" does
    // not.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ReportCurrentException() noexcept {
    try {
        QString message;
        try {
            // Rethrowing is how the type is learnt here; with no exception being handled, it would
            // end the program.
            throw;
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
            message = QStringLiteral("Unknown error");
        }
        // Before the application object exists, instance() is null and so is the cast, which
        // selects the stderr branch.
        if (auto* report = dynamic_cast<ErrorReport*>(QCoreApplication::instance()))
            report->reportError(message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(ErrorReport::ReportText(message)));
    } catch (...) {
        // The report itself failed (out of memory): nothing sensible is left to show.
        std::fputs("error report failed\n", stderr);
    }
}

}  // namespace kvarilan::ui
