#include "scene/ShopPager.hpp"

#include <algorithm>

#include "platform/Actions.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

namespace scene {

bool ShopPager::Invoke(std::string_view method) {
  return eng::Dispatch(this, method, {{"Next", &ShopPager::Next}, {"Prev", &ShopPager::Prev}});
}

// Hidden, the tab runs no frame hook: a frame skipped since the last says it was away.
void ShopPager::OnFrame() {
  const uint64_t frame = scene().FrameCount();
  if (frame != lastFrame_ + 1 && page_ != 0) Show(0);
  lastFrame_ = frame;
}

void ShopPager::Next() {
  Show(page_ + 1);
}
void ShopPager::Prev() {
  Show(page_ - 1);
}

void ShopPager::Show(int page) {
  const int count = static_cast<int>(Pages.size());
  // Without pages the clamp's upper bound would be -1, below its lower one.
  if (count == 0) return;
  page_ = std::clamp(page, 0, count - 1);  // the ends stop: a turn past them changes nothing
  for (int i = 0; i < count; ++i)
    if (Pages[static_cast<size_t>(i)]) Pages[static_cast<size_t>(i)]->SetActive(i == page_);
  // The index counts from 0 and the label from 1.
  if (PageText) PageText->SetPlain(std::to_string(page_ + 1) + " / " + std::to_string(count));
  if (PrevButton) PrevButton->unavailable = page_ == 0;
  if (NextButton) NextButton->unavailable = page_ == count - 1;
}

}  // namespace scene
