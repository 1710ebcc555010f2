#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Ui.hpp"

namespace scene {

// Turns the pages of the upgrade tab: seventeen rows do not fit one phone screen, so they come in
// pages with previous / next buttons and a "1 / 3" label. The tab shown again (the menu reopened, or
// back from another tab) starts on its first page, where the basic weapon is.
class ShopPager : public eng::BehaviourOf<ShopPager> {
 public:
  static constexpr std::string_view kTypeName = "ShopPager";
  std::vector<eng::Ref<eng::GameObject>> Pages;
  eng::Ref<eng::UiLabel> PageText;
  eng::Ref<eng::UiButton> PrevButton, NextButton;  // dimmed on the first and the last page

  bool Invoke(std::string_view method) override;
  void OnFrame() override;
  void Next();
  void Prev();
  void Show(int page);
  int Page() const { return page_; }

 private:
  int page_ = 0;
  uint64_t lastFrame_ = 0;  // the last frame the tab was shown in
};

}  // namespace scene
