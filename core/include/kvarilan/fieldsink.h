#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "kvarilan/unitcode.h"

namespace kvarilan {

// A non-owning reference to the operation that writes a field's text: any callable taking
// (UnitCode, std::string_view). Conversions call it once per written unit, in code order.
// It must not outlive the callable it refers to; pass it by value.
class FieldSink {
  public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FieldSink> &&
             std::is_invocable_v<F&, UnitCode, std::string_view>) FieldSink(F&& f)
    noexcept  // NOLINT(google-explicit-constructor): used like a function
        : object_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* object, UnitCode code, std::string_view text) {
              (*static_cast<std::remove_reference_t<F>*>(object))(code, text);
          }) {}

    void operator()(UnitCode code, std::string_view text) const { call_(object_, code, text); }

  private:
    void* object_;
    void (*call_)(void*, UnitCode, std::string_view);
};

}  // namespace kvarilan
