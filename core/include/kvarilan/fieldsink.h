#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "kvarilan/unitcode.h"

namespace kvarilan {

// A non-owning reference to the operation that writes a field's text: any callable taking
// (UnitCode, std::string_view), or (UnitCode, std::string_view, double) to receive as well the
// double the text shows, as the tests compare it. Conversions call it once per written unit, in
// code order. It must not outlive the callable it refers to; pass it by value.
class FieldSink {
  public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FieldSink> &&
             (std::is_invocable_v<F&, UnitCode, std::string_view> ||
              std::is_invocable_v<F&, UnitCode, std::string_view, double>)) FieldSink(F&& f)
    noexcept  // NOLINT(google-explicit-constructor): used like a function
        : object_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* object, UnitCode code, std::string_view text, double value) {
              auto& callable = *static_cast<std::remove_reference_t<F>*>(object);
              if constexpr (std::is_invocable_v<F&, UnitCode, std::string_view, double>)
                  callable(code, text, value);
              else
                  callable(code, text);
          }) {}

    // Writes `text`, which shows `value`.
    void operator()(UnitCode code, std::string_view text, double value) const {
        call_(object_, code, text, value);
    }

  private:
    void* object_;
    void (*call_)(void*, UnitCode, std::string_view, double);
};

}  // namespace kvarilan
