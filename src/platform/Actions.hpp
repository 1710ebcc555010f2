#pragma once
#include <initializer_list>
#include <string_view>
#include <utility>

namespace eng {

// Dispatch table of a behaviour's public actions:
//   bool Invoke(std::string_view m) override {
//     return eng::Dispatch(this, m, {{"MainStart", &GMMove::MainStart}, {"ExitNo", &GMMove::ExitNo}});
//   }
template <class T>
bool Dispatch(T* self, std::string_view method, std::initializer_list<std::pair<std::string_view, void (T::*)()>> table) {
  for (const auto& [name, fn] : table) {
    if (name == method) {
      (self->*fn)();
      return true;
    }
  }
  return false;
}

// Splits "Type.Method" into its two parts; an unqualified name gives an empty type.
std::pair<std::string_view, std::string_view> SplitAction(std::string_view qualified);

}  // namespace eng
