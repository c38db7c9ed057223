#include "platform/DesktopScheme.h"

#include <memory>
#include <optional>
#include <utility>

namespace kvarilan::ui {

// Windows broadcasts a change to every top-level window, and a desktop may write the same
// setting again: what the windows show changes only with the preference. The variants copy the
// callback; every copy shares the preference told last.
void FollowDesktopScheme(QObject* owner, SchemeHeard heard) {
    auto told = std::make_shared<std::optional<DesktopScheme>>();
    AskDesktopScheme(owner, [heard = std::move(heard), told](DesktopScheme scheme) {
        if (*told == scheme)
            return;
        *told = scheme;
        heard(scheme);
    });
}

}  // namespace kvarilan::ui
